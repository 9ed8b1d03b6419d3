#include "platform/views/ViewEffect.h"

#include "platform/views/MappedPixels.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

ViewEffect::ViewEffect(QWidget *source) : QGraphicsEffect(source), m_source(source) {}

void ViewEffect::setOpacity(qreal opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    update();
}

void ViewEffect::setTransform(const QTransform &transform)
{
    if (transform == m_transform)
        return;
    m_transform = transform;
    updateBoundingRect();
    update();
}

// Qt asks with the widget's rectangle in its own or in its parent's
// coordinates; the transform is about the widget's own origin.
QRectF ViewEffect::boundingRectFor(const QRectF &rect) const
{
    return m_transform.mapRect(QRectF(QPointF(0, 0), rect.size())).translated(rect.topLeft());
}

void ViewEffect::draw(QPainter *painter)
{
    // Transparent, or edge-on: nothing to draw.
    if (m_opacity <= 0 || !m_transform.isInvertible())
        return;
    const QSize size = m_source->size();
    // Rendered as sharp as the largest stretch of the transform needs, at
    // the corner nearest the eye when it is seen in perspective.
    qreal nearest = 1;
    for (const QPointF corner : {QPointF(0, 0), QPointF(size.width(), 0), QPointF(0, size.height()),
                                 QPointF(size.width(), size.height())})
        nearest = qMin(nearest, m_transform.m13() * corner.x() + m_transform.m23() * corner.y() + m_transform.m33());
    const qreal stretch = qMax<qreal>(1, qMax(std::hypot(m_transform.m11(), m_transform.m12()),
                                              std::hypot(m_transform.m21(), m_transform.m22())))
        / qMax<qreal>(nearest, 0.1);
    const qreal ratio = stretch * painter->device()->devicePixelRatioF();
    const QSize pixels(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
    if (m_drawn.size() != pixels)
        m_drawn = MappedPixels::image(pixels);
    if (m_drawn.isNull())
        return;
    m_drawn.setDevicePixelRatio(ratio);
    m_drawn.fill(Qt::transparent);
    // The source's own effect is not applied again while it draws itself here.
    m_source->render(&m_drawn, QPoint(), QRegion(), QWidget::DrawChildren);

    painter->save();
    painter->setOpacity(painter->opacity() * m_opacity);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setWorldTransform(m_transform, true);
    painter->drawImage(QPointF(0, 0), m_drawn);
    painter->restore();
}
