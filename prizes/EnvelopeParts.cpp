/*
 * Paints the two envelope shapes as filled outlines on transparent canvases. Each is drawn on the
 * first call and kept in a static, so later calls share the same pixels.
 */
#include "prizes/EnvelopeParts.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QImage filled(const QSize &canvas, const QPainterPath &outline, const QColor &colour)
{
    // A new QImage holds undefined pixels, hence the transparent fill before painting.
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, colour);
    return image;
}

}  // namespace

namespace EnvelopeParts {

QImage upperFlap()
{
    static const QImage flap = [] {
        QPainterPath outline(QPointF(0, 0));
        outline.lineTo(600, 0);
        outline.lineTo(600, 670);
        // The control point lies at 855 but the curve only reaches (670 + 855) / 2 = 762.5, inside
        // the 800-high canvas.
        outline.quadTo(300, 855, 0, 670);
        outline.closeSubpath();
        return filled(QSize(600, 800), outline, QColor::fromRgbF(0.898f, 0.316f, 0.297f));
    }();
    return flap;
}

QImage lowerPart()
{
    static const QImage lower = [] {
        QPainterPath outline(QPointF(0, 0));
        // The dip is deepest in the middle, at 225 / 2 = 112.5.
        outline.quadTo(300, 225, 600, 0);
        outline.lineTo(600, 450);
        outline.lineTo(0, 450);
        outline.closeSubpath();
        return filled(QSize(600, 500), outline, QColor::fromRgbF(0.867f, 0.293f, 0.273f));
    }();
    return lower;
}

QColor gold() { return QColor::fromRgbF(0.879f, 0.730f, 0.527f); }

}  // namespace EnvelopeParts
