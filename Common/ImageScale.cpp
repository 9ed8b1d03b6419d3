/*
 * Draws a picture stretched to a given size, without keeping its proportions, onto a transparent
 * canvas.
 */
#include "Common/ImageScale.h"

#include <QPainter>

QImage scaleToSize(const QImage &image, const QSizeF &size)
{
    QImage scaled(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), size), image);
    painter.end();
    // Painting copies only pixels, so the text entries are carried over by hand.
    for (const QString &key : image.textKeys())
        scaled.setText(key, image.text(key));
    return scaled;
}
