/*
 * Computes frames for a card from its current size, without moving the card itself.
 */
#include "ui/CardFrames.h"

#include "platform/views/Screen.h"

namespace CardFrames {

QRectF below(const View *card) { return atTop(card, Screen::height()); }

QRectF atTop(const View *card, qreal top)
{
    const QSizeF size = card->frame().size();
    // On a screen 400 wide, a card 300 wide starts at x = 50.
    return QRectF((Screen::width() - size.width()) / 2, top, size.width(), size.height());
}

QRectF centredOn(const View *card, const QPointF &centre)
{
    QRectF frame(QPointF(), card->frame().size());
    frame.moveCenter(centre);
    return frame;
}

}  // namespace CardFrames
