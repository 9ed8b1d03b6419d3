#pragma once
#include "platform/views/View.h"

#include <QRectF>

// Where the card pop-ups come from and rest.
namespace CardFrames {

// Horizontally centred, its top edge just below the screen.
QRectF below(const View *card);
// Horizontally centred, its top edge at `top`.
QRectF atTop(const View *card, qreal top);
// The card's bounds centred on `centre`.
QRectF centredOn(const View *card, const QPointF &centre);

}  // namespace CardFrames
