/*
 * Dresses a Label as a badge; the corner radius comes once from the height passed in, not from
 * later resizes.
 */
#include "ui/WPNumberLab.h"

#include "platform/views/Color.h"
#include "platform/views/Font.h"

WPNumberLab::WPNumberLab(const QRectF &frame, QWidget *parent) : Label(frame, parent)
{
    setCornerRadius(frame.height() / 2);
    setClipsToBounds(true);
    setBackgroundColor(Qt::red);
    setTextColor(Color::white());
    setFont(Font::system(11));
    setTextAlignment(Qt::AlignHCenter);
}
