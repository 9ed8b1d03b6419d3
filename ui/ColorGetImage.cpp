/*
 * Paints a plain colour into an image whose pixel size is rounded up, so 10.3 points at scale 3
 * take 31 pixels.
 */
#include "ui/ColorGetImage.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QtMath>

namespace ColorGetImage {

QImage getImageWithSize(const QColor &color, const QSizeF &size)
{
    if (size.isEmpty())
        return {};
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal scale = screen ? screen->devicePixelRatio() : 1.0;
    QImage image(qCeil(size.width() * scale), qCeil(size.height() * scale), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // A new QImage has uninitialised pixels, and a translucent colour is blended over what is
    // there.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRectF(QPointF(0, 0), size), color);
    return image;
}

}  // namespace ColorGetImage
