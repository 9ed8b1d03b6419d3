/*
 * Turns pictures into JPEG bytes and Base64 text, and such data back into pictures, all in memory.
 * A failure comes back as an empty array or a null image, so callers have to test the result.
 */
#include "platform/media/ImageEncoding.h"

#include <QBuffer>
#include <QImageWriter>

namespace {

constexpr int kLineLength = 64;

}  // namespace

namespace ImageEncoding {

QByteArray squareJpeg(const QImage &image, int side, qreal quality)
{
    if (image.isNull() || side <= 0)
        return {};
    const QImage drawn = image.convertToFormat(QImage::Format_RGB32)
                             .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // Qt wants a whole number from 0 to 100: 0.75 becomes 75, and 1.2 is held at 100.
    writer.setQuality(qBound(0, qRound(quality * 100), 100));
    if (!writer.write(drawn)) {
        qWarning("the picture cannot be encoded as JPEG: %s", qPrintable(writer.errorString()));
        return {};
    }
    return bytes;
}

QByteArray base64With64CharacterLines(const QByteArray &bytes)
{
    const QByteArray encoded = bytes.toBase64();
    QByteArray lines;
    for (qsizetype at = 0; at < encoded.size(); at += kLineLength) {
        // The break goes before each line but the first, so the text does not end with one: 132
        // characters give lines of 64, 64 and 4.
        if (at > 0)
            lines += "\r\n";
        lines += encoded.mid(at, kLineLength);
    }
    return lines;
}

QImage decode(const QByteArray &bytes)
{
    return QImage::fromData(bytes);
}

QImage decodeBase64(const QString &text)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // A character outside Latin-1 becomes '?', which is outside the alphabet too.
    if (!decoded)
        return {};
    return decode(*decoded);
}

}  // namespace ImageEncoding
