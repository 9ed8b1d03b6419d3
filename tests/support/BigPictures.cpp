/*
 * Paints a two-coloured picture, encodes it and keeps the bytes by size and format. The lock is
 * held through the encoding, so a second thread asking for the same picture waits and gets the
 * kept bytes.
 */
#include "tests/support/BigPictures.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>

QByteArray big_pictures::encoded(const QSize &size, const char *format)
{
    static QMutex lock;
    static QHash<QString, QByteArray> made;
    const QMutexLocker locked(&lock);
    const QString key = QStringLiteral("%1x%2.%3").arg(size.width()).arg(size.height()).arg(QLatin1String(format));
    if (const auto found = made.constFind(key); found != made.constEnd())
        return *found;
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The subtraction gives the spare column of an odd width to blue: 5 wide is 2 red and 3 blue.
    QPainter(&image).fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    made.insert(key, bytes);
    return bytes;
}
