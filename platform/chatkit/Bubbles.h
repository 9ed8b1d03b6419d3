#pragma once
#include "platform/chatkit/MessageBubble.h"

#include <QImage>
#include <QJsonObject>

class Button;
class Label;

// The bubble families; MessageBubble::make and sizeFor pick among them.
namespace bubbles {

// Padding between a bubble's edge and its content.
inline constexpr qreal kPadding = 10;

MessageBubble *makeText(BubbleKind kind);
QSizeF textSize(BubbleKind kind, const ChatMessageModel &model, qreal maxWidth);
MessageBubble *makeMedia(BubbleKind kind);
QSizeF mediaSize(BubbleKind kind, const ChatMessageModel &model, qreal maxWidth);
MessageBubble *makeCard(BubbleKind kind);
QSizeF cardSize(BubbleKind kind, const ChatMessageModel &model, qreal maxWidth);
MessageBubble *makeList(BubbleKind kind);
QSizeF listSize(BubbleKind kind, const ChatMessageModel &model, qreal maxWidth);

// A label in the system font of `size`, the given colour and lines (0: any).
Label *label(qreal size, const QColor &color, int lines = 1);
// A small bordered button with a title.
Button *titledButton(const QString &title);
// The object under "msgtype" / `key` of the message's ext.
QJsonObject msgtype(const ChatMessageModel &model, const QString &key);
// The bubble background of the model's side.
QImage background(const ChatMessageModel &model);

}  // namespace bubbles
