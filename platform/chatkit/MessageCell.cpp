/*
 * Builds and lays out a message row, and works out its height before any cell exists. The bubble
 * is chosen once in the constructor, so a cell may be reused only for models with the same
 * identifier. After that, setModel fills the views and chooses which sending marks show, and
 * layoutSubviews places them. Height and layout both measure the bubble with the same width limit,
 * which keeps the table's row height in step with what is drawn.
 */
#include "platform/chatkit/MessageCell.h"

#include "platform/chatkit/MessageCellAppearance.h"
#include "platform/chatkit/MessageCellDelegate.h"
#include "platform/core/WebAddress.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/views/ActivityIndicator.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/TapGesture.h"

namespace {

// Space around a row's avatar and bubble, and between them.
constexpr qreal kCellMargin = 10;
// Side of the square that the resend button and the spinner share.
constexpr qreal kStatusSide = 20;
constexpr qreal kReadWidth = 30;

qreal bubbleMaxWidth(qreal width)
{
    // With a width of 320 and an avatar of 40 this leaves 320 - 2 * (40 + 20) - 20 = 180 for the
    // bubble.
    const qreal avatar = MessageCellAppearance::shared().avatarSize;
    // Room for the avatar on one side and the status on the other.
    return width - 2 * (avatar + 2 * kCellMargin) - kStatusSide;
}

}  // namespace

MessageCellAppearance &MessageCellAppearance::shared()
{
    // One instance, created on first use and handed out by reference, so changes reach every later
    // reader. The avatar size is read at each layout, but the corner radius only when a cell is
    // constructed.
    static MessageCellAppearance appearance;
    return appearance;
}

QString MessageCell::cellIdentifier(const ChatMessageModel &model)
{
    // These three values are exactly what bubbleKindOf reads. If it came to depend on another one,
    // that would have to join the identifier, or a reused cell could hold the wrong bubble.
    return QStringLiteral("MessageCell.%1.%2.%3")
        .arg(model.isSender ? QStringLiteral("send") : QStringLiteral("receive"))
        .arg(model.bodyType)
        .arg(int(model.kind));
}

qreal MessageCell::cellHeight(const ChatMessageModel &model, qreal width)
{
    const QSizeF bubble = MessageBubble::sizeFor(bubbleKindOf(model), model, bubbleMaxWidth(width));
    // The avatar sets the least height: with an avatar of 40, a bubble 30 high gives 40 + 20 = 60
    // and one 75 high gives 95.
    return qMax(bubble.height(), MessageCellAppearance::shared().avatarSize) + 2 * kCellMargin;
}

MessageCell::MessageCell(const QString &reuseIdentifier, const ChatMessageModel &model)
    : TableViewCell(reuseIdentifier),
      m_avatar(new ImageView),
      m_bubble(MessageBubble::make(bubbleKindOf(model))),
      m_statusButton(new Button),
      m_activity(new ActivityIndicator(ActivityIndicator::Style::Gray)),
      m_hasRead(new Label)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    const MessageCellAppearance &look = MessageCellAppearance::shared();
    m_avatar->setClipsToBounds(true);
    m_avatar->setCornerRadius(look.avatarCornerRadius);
    m_avatar->setContentMode(ImageView::ContentMode::AspectFill);
    m_avatar->setUserInteractionEnabled(true);
    // The delegate is looked up at the time of the tap, so it may be assigned after construction.
    m_avatar->addGestureRecognizer(new TapGesture([this](GestureRecognizer &) {
        if (delegate && m_model)
            delegate->avatarViewSelected(m_model);
    }));
    contentView()->addSubview(m_avatar);
    if (m_bubble)
        contentView()->addSubview(m_bubble);
    m_statusButton->setImage(Images::named(QStringLiteral("messageSendFail")));
    m_statusButton->setAction([this] {
        if (delegate && m_model)
            delegate->statusButtonSelected(m_model, this);
    });
    contentView()->addSubview(m_statusButton);
    contentView()->addSubview(m_activity);
    m_hasRead->setFont(Font::system(11));
    m_hasRead->setTextColor(Color::rgb(140, 140, 140));
    m_hasRead->setText(LocalizedStrings::text(QStringLiteral("hasRead")));
    m_hasRead->setTextAlignment(Qt::AlignHCenter);
    contentView()->addSubview(m_hasRead);
}

void MessageCell::setModel(const MessageModelPtr &model)
{
    m_model = model;
    // The bubble receives its delegate only here, so the cell's delegate has to be set before the
    // model.
    if (m_bubble)
        m_bubble->setModel(model, delegate);
    showAvatar();
    const bool sender = model->isSender;
    const int status = model->status();
    m_hasRead->setHidden(!sender || status != int(CustomerServiceMessage::Status::Succeed) || !model->isAgentRead());
    m_statusButton->setHidden(!sender || status != int(CustomerServiceMessage::Status::Failed));
    // Relies on the order of the status values: Delivering and everything before it count as still
    // sending. The spinner is stopped explicitly otherwise, since a reused cell may still be
    // running it.
    if (sender && status <= int(CustomerServiceMessage::Status::Delivering))
        m_activity->startAnimating();
    else
        m_activity->stopAnimating();
    setNeedsLayout();
}

void MessageCell::showAvatar()
{
    const QImage picture = Images::named(m_model->avatarImage);
    const QUrl address(m_model->avatarURLPath);
    if (isWebAddress(address))
        m_avatar->setImageUrl(address, picture);
    else
        m_avatar->setImage(picture);
}

void MessageCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    if (!m_model)
        return;
    const qreal width = bounds().width();
    const qreal side = MessageCellAppearance::shared().avatarSize;
    const bool sender = m_model->isSender;
    m_avatar->setFrame(QRectF(sender ? width - kCellMargin - side : kCellMargin, kCellMargin, side, side));
    // A row without a bubble shows its avatar and leaves the remaining views unplaced.
    if (!m_bubble)
        return;
    const QSizeF size = MessageBubble::sizeFor(bubbleKindOf(*m_model), *m_model, bubbleMaxWidth(width));
    // For width 320, avatar 40 and a bubble 100 wide, a sent bubble starts at 160 and a received
    // one at 60.
    const qreal x = sender ? width - 2 * kCellMargin - side - size.width() : 2 * kCellMargin + side;
    const QRectF bubble(QPointF(x, kCellMargin), size);
    m_bubble->setFrame(bubble);
    const qreal statusX = sender ? bubble.left() - kCellMargin / 2 - kStatusSide : bubble.right() + kCellMargin / 2;
    const QRectF status(statusX, bubble.center().y() - kStatusSide / 2, kStatusSide, kStatusSide);
    m_statusButton->setFrame(status);
    m_activity->setFrame(status);
    // Shares space with the resend button, which setModel shows only for a different status; the
    // bottom edges of mark and bubble line up.
    m_hasRead->setFrame(QRectF(bubble.left() - kCellMargin / 2 - kReadWidth, bubble.bottom() - 16, kReadWidth, 16));
}
