#include "platform/views/PixelFile.h"

#include <QtEndian>

#include <cstring>
#include <utility>

namespace PixelFile {
namespace {

const char magic[4] = {'P', 'I', 'X', '1'};
constexpr int headerSize = 16;
constexpr int maxSide = 16384;

}  // namespace

QByteArray encode(const QImage &image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int rowBytes = pixels.width() * 4;
    QByteArray bytes(headerSize + qsizetype(rowBytes) * pixels.height(), '\0');
    char *at = bytes.data();
    std::memcpy(at, magic, sizeof magic);
    qToLittleEndian<quint32>(quint32(pixels.width()), at + 4);
    qToLittleEndian<quint32>(quint32(pixels.height()), at + 8);
    at += headerSize;
    for (int y = 0; y < pixels.height(); ++y, at += rowBytes)
        std::memcpy(at, pixels.constScanLine(y), size_t(rowBytes));
    return bytes;
}

QImage decode(QByteArray bytes)
{
    if (bytes.size() < headerSize || std::memcmp(bytes.constData(), magic, sizeof magic) != 0)
        return {};
    const quint32 width = qFromLittleEndian<quint32>(bytes.constData() + 4);
    const quint32 height = qFromLittleEndian<quint32>(bytes.constData() + 8);
    if (width == 0 || height == 0 || width > maxSide || height > maxSide
        || qsizetype(bytes.size() - headerSize) != qsizetype(width) * 4 * qsizetype(height))
        return {};
    // The picture keeps the bytes' own buffer: its pixels are not copied again.
    auto *kept = new QByteArray(std::move(bytes));
    uchar *pixels = reinterpret_cast<uchar *>(kept->data()) + headerSize;
    QImage image(pixels, int(width), int(height), qsizetype(width) * 4, QImage::Format_ARGB32_Premultiplied,
                 [](void *buffer) { delete static_cast<QByteArray *>(buffer); }, kept);
    if (image.isNull())
        delete kept;
    return image;
}

}  // namespace PixelFile
