/*
 * Holds one picture, set directly, by name or from an address, and paints it by the content mode,
 * clipped to the bounds. Every source passes through setImage, which forgets the current address;
 * that is how a load still under way learns that it has been replaced.
 */
#include "platform/views/ImageView.h"

#include "platform/views/ImageCache.h"
#include "platform/views/Images.h"
#include "platform/views/Screen.h"

#include <QPainter>
#include <QtMath>

ImageView::ImageView(const QRectF &frame, QWidget *parent) : View(frame, parent) { setUserInteractionEnabled(false); }

void ImageView::setImage(const QImage &image)
{
    m_url.clear();
    m_image = image;
    update();
}

void ImageView::setImageUrl(const QUrl &url, const QImage &placeholder)
{
    setImage(placeholder);
    // Set after setImage, which clears it, and before load, which may call back at once for a
    // picture kept in memory and would then fail the address check.
    m_url = url;
    ImageCache::shared().load(url, this, [this, url](const QImage &image) {
        if (url != m_url || image.isNull())
            return;
        // Assigned directly, since setImage would clear the address that imageUrl reports.
        m_image = image;
        update();
    }, pixelsShown());
}

QSize ImageView::pixelsShown() const
{
    // An empty size asks ImageCache for the whole picture, which this mode draws unscaled.
    if (m_contentMode == ContentMode::Center)
        return {};
    const QSizeF points = bounds().isEmpty() ? Screen::bounds().size() : bounds().size();
    const qreal ratio = devicePixelRatioF();
    return QSize(qCeil(points.width() * ratio), qCeil(points.height() * ratio));
}

void ImageView::setImageNamed(const QString &name) { setImage(Images::named(name)); }

void ImageView::setContentMode(ContentMode mode)
{
    m_contentMode = mode;
    update();
}

QSizeF ImageView::sizeThatFits(const QSizeF &) const { return m_image.isNull() ? QSizeF(0, 0) : QSizeF(m_image.size()); }

QString ImageView::accessibilityLabel() const { return Images::wordsOf(m_image); }

void ImageView::draw(QPainter &painter)
{
    if (m_image.isNull())
        return;
    const QRectF area = bounds();
    const QSizeF natural = m_image.size();
    QRectF target = area;
    switch (m_contentMode) {
    case ContentMode::ScaleToFill:
        break;
    case ContentMode::AspectFit:
    case ContentMode::AspectFill: {
        // A 200 by 100 picture in a 100 by 100 area becomes 100 by 50 at y 25 when fitted, and 200
        // by 100 at x -50 when filling, where the clip below cuts both sides.
        const QSizeF scaled = natural.scaled(
            area.size(), m_contentMode == ContentMode::AspectFit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
        target = QRectF(QPointF(0, 0), scaled);
        target.moveCenter(area.center());
        break;
    }
    case ContentMode::Center:
        target = QRectF(QPointF(0, 0), natural);
        target.moveCenter(area.center());
        break;
    }
    painter.save();
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Images::draw(painter, target, m_image);
    painter.restore();
}
