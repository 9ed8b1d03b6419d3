/*
 * Provides the bubble for plain texts, invitations and transfer offers, together with its
 * measurement. The size from textSize comes back as the bounds that layoutSubviews divides, so
 * padding, gap and button height have to be counted the same in both. Taps go to a link first and
 * otherwise select the row, while the button reports to the delegate by itself.
 */
#include "platform/chatkit/Bubbles.h"
#include "platform/chatkit/LinkText.h"
#include "platform/chatkit/MessageCellDelegate.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/views/Button.h"

#include <QJsonObject>

namespace {

constexpr qreal kActionHeight = 30;
constexpr qreal kActionGap = 8;
constexpr qreal kActionMinWidth = 150;

bool hasAction(BubbleKind kind) { return kind == BubbleKind::Invitation || kind == BubbleKind::TransferHint; }

// A message without this flag counts as not yet transferred.
bool transferDone(const ChatMessageModel &model) { return model.message.ext.value(QStringLiteral("hasTransfer")).toBool(); }

// A text with its links; invitations and transfer offers add their button below it.
class TextBubble : public MessageBubble {
public:
    explicit TextBubble(BubbleKind kind) : m_kind(kind), m_text(new LinkText)
    {
        addSubview(m_text);
        // Plain text leaves m_action null, which the layout checks for.
        if (!hasAction(kind))
            return;
        const bool rate = kind == BubbleKind::Invitation;
        m_action = bubbles::titledButton(LocalizedStrings::text(rate ? QStringLiteral("message.evaluate")
                                                                     : QStringLiteral("message.transferToKf")));
        m_action->setAction([this, rate] {
            if (!delegate() || !model())
                return;
            if (rate)
                delegate()->rateButtonSelected(model()->message);
            else
                delegate()->transferButtonSelected(model()->message);
        });
        addSubview(m_action);
    }

protected:
    void modelChanged() override
    {
        m_text->setText(model()->text, Qt::black);
        // Set in both directions for each model, so a reused bubble does not keep the disabled
        // state of an earlier offer.
        if (m_kind == BubbleKind::TransferHint)
            m_action->setEnabled(!transferDone(*model()));
    }

    void layoutSubviews() override
    {
        const qreal p = bubbles::kPadding;
        const qreal width = bounds().width() - 2 * p;
        const qreal textHeight = bounds().height() - 2 * p - (m_action ? kActionHeight + kActionGap : 0);
        m_text->setFrame(QRectF(p, p, width, textHeight));
        if (m_action)
            m_action->setFrame(QRectF(p, p + textHeight + kActionGap, width, kActionHeight));
    }

    void tapped(const QPointF &point) override
    {
        // The link text works in its own coordinates, so the point is converted first.
        const std::optional<QString> link = m_text->linkAt(m_text->convertPointFrom(point, this));
        if (!link) {
            MessageBubble::tapped(point);
            return;
        }
        const std::optional<QUrl> url = LinkText::openable(*link);
        // A link that cannot be opened still uses up the tap: neither the link nor the row is
        // reported.
        if (url && delegate())
            delegate()->linkSelected(model()->message, *url);
    }

private:
    BubbleKind m_kind;
    LinkText *m_text;
    Button *m_action = nullptr;
};

}  // namespace

namespace bubbles {

MessageBubble *makeText(BubbleKind kind) { return new TextBubble(kind); }

QSizeF textSize(BubbleKind kind, const ChatMessageModel &model, qreal maxWidth)
{
    const QSizeF text = LinkText::sizeFor(model.text, maxWidth - 2 * kPadding);
    QSizeF size(text.width() + 2 * kPadding, text.height() + 2 * kPadding);
    // The button needs at least 150 across but never exceeds maxWidth: a padded text 90 wide
    // becomes 150, or 120 if that is the limit. The height grows by 30 + 8 = 38.
    if (hasAction(kind))
        size = QSizeF(qMin(maxWidth, qMax(size.width(), kActionMinWidth)), size.height() + kActionHeight + kActionGap);
    return size;
}

}  // namespace bubbles
