/*
 * Gives MarqueeStrip its frame, title and fixed dark grey colour.
 */
#include "ui/NoticeLabe.h"

#include "platform/views/Color.h"

NoticeLabe::NoticeLabe(const QRectF &frame, const QString &title)
    : MarqueeStrip(frame, title, Color::rgb(68, 68, 68))
{
}
