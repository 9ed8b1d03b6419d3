/*
 * Draws a row of stars and turns a tap into a rating. The lit count is the only state; drawing and
 * touch both divide the width into equal cells, so a tap lights the star under it.
 */
#include "platform/chatkit/StarRateView.h"

#include "platform/views/Color.h"
#include "platform/views/Touch.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

QPainterPath starPath(const QRectF &rect)
{
    QPainterPath path;
    const QPointF c = rect.center();
    const qreal outer = qMin(rect.width(), rect.height()) / 2;
    const qreal inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 ? inner : outer;
        // Ten points, 36 degrees apart, alternate between tip and notch. Starting at -90 degrees
        // puts the first tip on top, as y grows downwards.
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point = c + QPointF(r * qCos(angle), r * qSin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

}  // namespace

StarRateView::StarRateView(const QRectF &frame) : View(frame) { setUserInteractionEnabled(true); }

void StarRateView::setStars(int stars)
{
    m_stars = qBound(1, stars, numberOfStars);
    update();
}

QRectF StarRateView::starRect(int index) const
{
    const qreal width = bounds().width() / numberOfStars;
    return QRectF(index * width, 0, width, bounds().height());
}

void StarRateView::draw(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < numberOfStars; ++i) {
        const QRectF cell = starRect(i);
        const qreal side = qMin(cell.width(), cell.height()) * 0.8;
        const QRectF star(cell.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        painter.fillPath(starPath(star), i < m_stars ? Color::rgb(255, 180, 0) : Color::rgb(210, 210, 210));
    }
}

void StarRateView::touchBegan(const Touch &) {}

void StarRateView::touchEnded(const Touch &touch)
{
    const QPointF point = touch.locationInView(this);
    if (!bounds().contains(point))
        return;
    // In a width of 200 a tap at x = 90 falls in cell 2 and lights 3 stars, a score of 0.6. A tap
    // exactly on the right edge computes 6, which setStars brings back to 5.
    setStars(int(point.x() / (bounds().width() / numberOfStars)) + 1);
    if (scoreChanged)
        scoreChanged(score());
}
