/*
 * Paints background, picture and title in that order, so later layers cover earlier ones, all
 * fetched for the one state that draw picks.
 */
#include "ui/EButton.h"

#include <QPainter>

namespace {

constexpr QSizeF kImageSize(40, 48);
constexpr qreal kImageTop = 20;

}  // namespace

QRectF EButton::imageRectForContentRect(const QRectF &contentRect)
{
    // Just the content rectangle's width counts, not its origin: at width 100 the picture starts
    // at x = (100 - 40) / 2 = 30.
    return QRectF(QPointF((contentRect.width() - kImageSize.width()) / 2, kImageTop), kImageSize);
}

bool EButton::pointInside(const QPointF &point) const
{
    return QRectF(0, 0, size().width(), size().height() / 2).contains(point);
}

void EButton::draw(QPainter &painter)
{
    // Disabled wins over selected when a button is both.
    State state = State::Normal;
    if (!isEnabled())
        state = State::Disabled;
    else if (isSelected())
        state = State::Selected;
    const QImage background = backgroundImage(state);
    if (!background.isNull())
        painter.drawImage(bounds(), background);
    const QImage picture = image(state);
    if (!picture.isNull())
        painter.drawImage(imageRectForContentRect(bounds()), picture);
    const QString text = title(state);
    if (!text.isEmpty()) {
        painter.setFont(font());
        painter.setPen(titleColor(state));
        painter.drawText(bounds(), Qt::AlignCenter, text);
    }
}
