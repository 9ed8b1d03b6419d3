/*
 * Shows track, order and form messages as cards that share one set of subviews. When the model
 * changes, contentOf turns the message's ext into five strings, which modelChanged puts into the
 * labels and picture; layoutSubviews places them from the bubble's width. cardSize works out the
 * height from the model alone, without a bubble, so it relies on the same constants and the same
 * hasSendRow test as the bubble itself.
 */
#include "platform/chatkit/Bubbles.h"
#include "platform/chatkit/MessageCellDelegate.h"
#include "platform/core/WebAddress.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"

#include <QJsonObject>

namespace {

constexpr qreal kCardWidth = 230;
// Holds the layout's lowest body edge: the picture starts at 10 + 24 and is 60 high, so it ends at
// 94, within 96.
constexpr qreal kCardBodyHeight = 96;
constexpr qreal kCardPicture = 60;
constexpr qreal kSendRowHeight = 36;

// The goods or order of a card, or a form page's title and summary.
struct CardContent {
    QString heading;
    QString title;
    QString detail;
    QString price;
    QString picture;
};

// Any kind but Form and Track is read as an order. Keys absent from the ext come out as empty
// strings, which leave their labels blank.
CardContent contentOf(BubbleKind kind, const ChatMessageModel &model)
{
    if (kind == BubbleKind::Form) {
        const QJsonObject html = bubbles::msgtype(model, QStringLiteral("html"));
        const QString title = html.value(QStringLiteral("title")).toString();
        return {LocalizedStrings::text(QStringLiteral("message.form")), title.isEmpty() ? model.text : title,
                html.value(QStringLiteral("desc")).toString(), {}, {}};
    }
    const QJsonObject card = bubbles::msgtype(model, kind == BubbleKind::Track ? QStringLiteral("track")
                                                                                : QStringLiteral("order"));
    // The same keys land in different places: a track's "title" is the heading and its "desc" the
    // title, with no detail, while an order has "order_title" as heading, "title" as title and
    // "desc" as detail.
    return {card.value(kind == BubbleKind::Track ? QStringLiteral("title") : QStringLiteral("order_title")).toString(),
            kind == BubbleKind::Track ? card.value(QStringLiteral("desc")).toString()
                                      : card.value(QStringLiteral("title")).toString(),
            kind == BubbleKind::Track ? QString() : card.value(QStringLiteral("desc")).toString(),
            card.value(QStringLiteral("price")).toString(), card.value(QStringLiteral("img_url")).toString()};
}

// Decides both the button's visibility and the extra height in cardSize, so the two cannot
// disagree.
bool hasSendRow(BubbleKind kind, const ChatMessageModel &model) { return kind == BubbleKind::Track && model.isSender; }

// A track or order card (a picture, a heading, the goods and the price), or
// a form page's card. The member's own track card has a send button.
class CardBubble : public MessageBubble {
public:
    explicit CardBubble(BubbleKind kind)
        : m_kind(kind), m_heading(bubbles::label(14, Qt::black)), m_title(bubbles::label(13, Color::rgb(80, 80, 80), 2)),
          m_detail(bubbles::label(12, Color::rgb(140, 140, 140))), m_price(bubbles::label(14, Color::rgb(230, 80, 40))),
          m_picture(new ImageView), m_send(bubbles::titledButton(LocalizedStrings::text(QStringLiteral("message.sendTrack"))))
    {
        m_picture->setContentMode(ImageView::ContentMode::AspectFill);
        m_picture->setClipsToBounds(true);
        m_picture->setBackgroundColor(Color::rgb(230, 230, 230));
        for (View *view : {static_cast<View *>(m_heading), static_cast<View *>(m_title), static_cast<View *>(m_detail),
                           static_cast<View *>(m_price), static_cast<View *>(m_picture), static_cast<View *>(m_send)})
            addSubview(view);
        // The delegate and model are looked up at each tap, not captured here, since either may be
        // unset or replaced after construction.
        m_send->setAction([this] {
            if (delegate() && model())
                delegate()->trackSendButtonSelected(model(), m_send);
        });
        // The screen's background tap leaves form cards alone.
        if (kind == BubbleKind::Form)
            setTag(1991);
    }

protected:
    void modelChanged() override
    {
        const CardContent content = contentOf(m_kind, *model());
        m_heading->setText(content.heading);
        m_title->setText(content.title);
        m_detail->setText(content.detail);
        m_price->setText(content.price);
        const QUrl picture(content.picture);
        m_picture->setHidden(m_kind == BubbleKind::Form);
        // Both branches set the picture, so one left from an earlier model does not stay when the
        // new address is not a web address.
        if (isWebAddress(picture))
            m_picture->setImageUrl(picture, Images::named(model()->failImageName));
        else
            m_picture->setImage(Images::named(model()->failImageName));
        m_send->setHidden(!hasSendRow(m_kind, *model()));
    }

    void layoutSubviews() override
    {
        const qreal p = bubbles::kPadding;
        const qreal w = bounds().width();
        m_heading->setFrame(QRectF(p, p, w - 2 * p, 18));
        // Text starts at 10 on a form, which has no picture, and at 2 * 10 + 60 = 80 on the
        // others; at a width of 230 that leaves 210 or 140 for the title.
        const qreal left = m_kind == BubbleKind::Form ? p : 2 * p + kCardPicture;
        m_picture->setFrame(QRectF(p, p + 24, kCardPicture, kCardPicture));
        m_title->setFrame(QRectF(left, p + 24, w - left - p, 34));
        m_detail->setFrame(QRectF(left, p + 58, w - left - p, 16));
        // Shares the detail's frame and is told apart by its right alignment; only an order can
        // fill both, as a track has no detail and a form no price.
        m_price->setFrame(QRectF(left, p + 58, w - left - p, 16));
        m_price->setTextAlignment(Qt::AlignRight);
        m_send->setFrame(QRectF(p, kCardBodyHeight + 2, w - 2 * p, kSendRowHeight - 8));
    }

private:
    BubbleKind m_kind;
    Label *m_heading;
    Label *m_title;
    Label *m_detail;
    Label *m_price;
    ImageView *m_picture;
    Button *m_send;
};

}  // namespace

namespace bubbles {

MessageBubble *makeCard(BubbleKind kind) { return new CardBubble(kind); }

QSizeF cardSize(BubbleKind kind, const ChatMessageModel &model, qreal maxWidth)
{
    // The member's own track card is 96 + 36 = 132 high, every other card 96; a maxWidth below 230
    // narrows the card without making it taller.
    return QSizeF(qMin(maxWidth, kCardWidth), kCardBodyHeight + (hasSendRow(kind, model) ? kSendRowHeight : 0));
}

}  // namespace bubbles
