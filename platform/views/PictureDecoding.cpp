#include "platform/views/PictureDecoding.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cmath>

namespace {

// Decoded pictures take four bytes a pixel. A scaled read may need more than
// the picture it gives (the JPEG reader's own buffers, checked against the
// same limit): pictures are kept to half of it.
constexpr qint64 kBytesPerPixel = 4;
constexpr double kLimitShare = 0.5;

// The picture made small enough for the allocation limit, keeping its shape.
QSize withinLimit(const QSize &size)
{
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    const qint64 bytes = qint64(size.width()) * size.height() * kBytesPerPixel;
    if (limitBytes <= 0 || bytes <= limitBytes)
        return size;
    const double factor = std::sqrt(kLimitShare * double(limitBytes) / double(bytes));
    return QSize(qMax(1, int(size.width() * factor)), qMax(1, int(size.height() * factor)));
}

}  // namespace

namespace PictureDecoding {

QSize sizeFor(const QSize &natural, const QSize &shown, Qt::AspectRatioMode mode)
{
    if (natural.isEmpty())
        return natural;
    QSize size = natural;
    if (!shown.isEmpty() && (natural.width() > shown.width() || natural.height() > shown.height())) {
        const QSize scaled = natural.scaled(shown, mode);
        if (scaled.width() < natural.width())
            size = scaled.expandedTo(QSize(1, 1));
    }
    return withinLimit(size);
}

QImage read(QImageReader &reader, const QSize &shown, Qt::AspectRatioMode mode)
{
    const QSize natural = reader.size();
    if (natural.isValid()) {
        const QSize size = sizeFor(natural, shown, mode);
        if (size != natural)
            reader.setScaledSize(size);
    }
    return reader.read();
}

QImage readData(const QByteArray &bytes, const QSize &shown, Qt::AspectRatioMode mode)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    return read(reader, shown, mode);
}

QImage readFile(const QString &path, const QSize &shown, Qt::AspectRatioMode mode)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&file);
    return read(reader, shown, mode);
}

}  // namespace PictureDecoding
