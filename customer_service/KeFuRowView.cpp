/*
 * Builds the views of one chat row from the rectangles and texts already worked out in a KeFuRow,
 * so no layout happens here. Subviews are added back to front: bubble, avatar, text, then the
 * failure mark or the sender's name.
 */
#include "customer_service/KeFuRowView.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"

#include <QUrl>

KeFuRowView::KeFuRowView(const KeFuRow &row) : CellView(row.frame)
{
    // Copied into the view because the table code reads the time from here for the cell's time
    // label.
    messageTime = row.messageTime;
    isSendMessFail = row.failed;
    auto *bubble = new ImageView(row.bubble);
    bubble->setImage(Images::stretchable(row.own ? QStringLiteral("chat_send_nor") : QStringLiteral("chat_recive_press_pic"),
                                         25, 14));
    addSubview(bubble);

    auto *avatar = new ImageView(row.avatar);
    // Half of the 45-point avatar, which makes it a circle.
    avatar->setCornerRadius(22.5);
    avatar->setClipsToBounds(true);
    avatar->setContentMode(ImageView::ContentMode::AspectFill);
    const QImage placeholder = Images::named(QStringLiteral("img_touxiang_moren"));
    // Agent rows use a bundled picture and ignore row.face; own rows without an address keep the
    // placeholder.
    if (!row.own)
        avatar->setImageNamed(QStringLiteral("img_kefu_tx"));
    else if (row.face.isEmpty())
        avatar->setImage(placeholder);
    else
        avatar->setImageUrl(QUrl(row.face), placeholder);
    addSubview(avatar);

    addSubview(assembleMessageAtIndex(row));
    if (row.failed) {
        // Not sent: the mark left of the bubble; there is no resending.
        messFailBtn = new Button(QRectF(row.bubble.left() - 25, row.bubble.center().y() - 10, 20, 20));
        messFailBtn->setBackgroundImage(Images::named(QStringLiteral("img_cjf_weifasong")));
        messFailBtn->setUserInteractionEnabled(false);
        addSubview(messFailBtn);
    }
    if (!row.own) {
        // creatMyLabel() has already added the label to this view; only the colour remains to be
        // set.
        Label *name = creatMyLabel(row.name, row.nameLabel, 11, this);
        name->setTextColor(Color::rgb(161, 161, 161));
    }
}

// Returns the holder without a parent, so the caller must add it. The label's frame is relative to
// the holder, not to the row.
View *KeFuRowView::assembleMessageAtIndex(const KeFuRow &row)
{
    auto *holder = new View(row.content);
    holder->setBackgroundColor(Color::clear());
    auto *label = new Label(row.label);
    // Zero means no line limit; the height was measured for the whole text.
    label->setNumberOfLines(0);
    label->setLineBreakMode(Label::LineBreak::CharWrap);
    label->setBackgroundColor(Color::clear());
    // Must be the text that was measured, or the label's frame may not fit it.
    label->setAttributedText(row.shownText);
    holder->addSubview(label);
    return holder;
}

Label *KeFuRowView::creatMyLabel(const QString &text, const QRectF &frame, qreal afloat, View *aview)
{
    auto *label = new Label(frame);
    label->setBackgroundColor(Color::clear());
    label->setFont(Font::system(afloat));
    label->setText(text);
    aview->addSubview(label);
    return label;
}
