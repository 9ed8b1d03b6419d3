/*
 * Picks the bubble for a message row and gives the concrete bubbles their common behaviour and
 * helpers. A message is first mapped to a kind; that kind then goes both to the factory that
 * creates the view and to the measurement that sizes it, so the two have to group the kinds alike.
 * A model given to a bubble is stored, announced to the subclass through modelChanged, then laid
 * out and drawn. A touch that ends inside the bubble arrives at tapped, which reports the row to
 * the delegate unless a subclass handles it itself.
 */
#include "platform/chatkit/MessageBubble.h"

#include "platform/chatkit/Bubbles.h"
#include "platform/chatkit/MessageCellDelegate.h"
#include "platform/chatkit/MessageCellAppearance.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/Touch.h"

#include <QJsonObject>

BubbleKind bubbleKindOf(const ChatMessageModel &model)
{
    // The body type decides first; only a text body goes on to the message kind, so an image stays
    // an image whatever its kind says.
    switch (model.bodyType) {
    case CustomerServiceMessage::Image: return BubbleKind::Image;
    case CustomerServiceMessage::Video: return BubbleKind::Video;
    case CustomerServiceMessage::Location: return BubbleKind::Location;
    case CustomerServiceMessage::Voice: return BubbleKind::Voice;
    case CustomerServiceMessage::File: return BubbleKind::File;
    case CustomerServiceMessage::Text: break;
    default: return BubbleKind::None;
    }
    switch (model.kind) {
    case ServiceMessageKind::Track: return BubbleKind::Track;
    case ServiceMessageKind::Order: return BubbleKind::Order;
    case ServiceMessageKind::BigEmoji: return BubbleKind::BigEmoji;
    case ServiceMessageKind::Plain: return BubbleKind::Text;
    default: break;
    }
    // The kinds below get their own bubble only when received: a sent menu returns Text here, a
    // received one reaches the next switch and returns Menu. Track, order and big emoji are
    // settled above for both sides.
    if (model.isSender)
        return BubbleKind::Text;
    switch (model.kind) {
    case ServiceMessageKind::Menu: return BubbleKind::Menu;
    case ServiceMessageKind::Invitation: return BubbleKind::Invitation;
    case ServiceMessageKind::Form: return BubbleKind::Form;
    case ServiceMessageKind::Articles: return BubbleKind::Articles;
    case ServiceMessageKind::TransferHint: return BubbleKind::TransferHint;
    default: return BubbleKind::Text;
    }
}

MessageBubble *MessageBubble::make(BubbleKind kind)
{
    switch (kind) {
    case BubbleKind::Text:
    case BubbleKind::Invitation:
    case BubbleKind::TransferHint: return bubbles::makeText(kind);
    case BubbleKind::Image:
    case BubbleKind::Video:
    case BubbleKind::Location:
    case BubbleKind::Voice:
    case BubbleKind::File:
    case BubbleKind::BigEmoji: return bubbles::makeMedia(kind);
    case BubbleKind::Track:
    case BubbleKind::Order:
    case BubbleKind::Form: return bubbles::makeCard(kind);
    case BubbleKind::Menu:
    case BubbleKind::Articles: return bubbles::makeList(kind);
    case BubbleKind::None: break;
    }
    // A null bubble is the normal answer for None, so callers check before using it.
    return nullptr;
}

QSizeF MessageBubble::sizeFor(BubbleKind kind, const ChatMessageModel &model, qreal maxWidth)
{
    switch (kind) {
    case BubbleKind::Text:
    case BubbleKind::Invitation:
    case BubbleKind::TransferHint: return bubbles::textSize(kind, model, maxWidth);
    case BubbleKind::Image:
    case BubbleKind::Video:
    case BubbleKind::Location:
    case BubbleKind::Voice:
    case BubbleKind::File:
    case BubbleKind::BigEmoji: return bubbles::mediaSize(kind, model, maxWidth);
    case BubbleKind::Track:
    case BubbleKind::Order:
    case BubbleKind::Form: return bubbles::cardSize(kind, model, maxWidth);
    case BubbleKind::Menu:
    case BubbleKind::Articles: return bubbles::listSize(kind, model, maxWidth);
    case BubbleKind::None: break;
    }
    // A default QSizeF measures -1 by -1, so a caller that takes the larger of this height and
    // another gets the other one.
    return {};
}

MessageBubble::MessageBubble() { setUserInteractionEnabled(true); }

void MessageBubble::tapped(const QPointF &)
{
    if (m_delegate && m_model)
        m_delegate->messageCellSelected(m_model);
}

void MessageBubble::touchBegan(const Touch &) {}

void MessageBubble::touchEnded(const Touch &touch)
{
    // The point is in the bubble's own coordinates, and a finger lifted outside the bounds selects
    // nothing.
    const QPointF point = touch.locationInView(this);
    if (bounds().contains(point))
        tapped(point);
}

// The side's bubble picture behind the content; media bubbles draw their own.
void MessageBubble::draw(QPainter &painter)
{
    if (m_model)
        Images::draw(painter, bounds(), bubbles::background(*m_model));
}

void MessageBubble::setModel(const MessageModelPtr &model, MessageCellDelegate *delegate)
{
    // Both fields are stored before modelChanged, because subclasses read them back through
    // model() and delegate() while they fill their views.
    m_model = model;
    m_delegate = delegate;
    modelChanged();
    setNeedsLayout();
    update();
}

namespace bubbles {

Label *label(qreal size, const QColor &color, int lines)
{
    auto *result = new Label;
    result->setFont(Font::system(size));
    result->setTextColor(color);
    result->setNumberOfLines(lines);
    return result;
}

Button *titledButton(const QString &title)
{
    auto *button = new Button;
    button->setTitle(title);
    button->setTitleColor(Color::rgb(36, 149, 207));
    // This grey shows on a button that has been disabled, such as the one of a transfer offer
    // already taken up.
    button->setTitleColor(Color::rgb(170, 170, 170), Button::State::Disabled);
    button->setFont(Font::system(14));
    button->setBorderWidth(0.5);
    button->setBorderColor(Color::rgb(36, 149, 207));
    button->setCornerRadius(4);
    return button;
}

QJsonObject msgtype(const ChatMessageModel &model, const QString &key)
{
    // Qt answers a missing key or a value of another type with an empty object, so callers can
    // read on without checking each step.
    return model.message.ext.value(QStringLiteral("msgtype")).toObject().value(key).toObject();
}

QImage background(const ChatMessageModel &model)
{
    const MessageCellAppearance &look = MessageCellAppearance::shared();
    return model.isSender ? look.sendBubbleBackground : look.receiveBubbleBackground;
}

}  // namespace bubbles
