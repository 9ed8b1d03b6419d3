/*
 * Packs a picture's rows into one zstd frame behind a fixed header, and unpacks them again. Both
 * ways of reading share one check: decode takes its dimensions from sizeOf, so the header and the
 * frame's declared size have been matched before any pixel memory is asked for. Decompression then
 * writes straight into the image with a context kept by the thread. Failures come back as an empty
 * array, an empty size or a null image.
 */
#include "platform/views/PixelFile.h"

#include "platform/views/MappedPixels.h"

#include <QtEndian>

#include <zstd.h>

#include <cstring>
#include <memory>

namespace PixelFile {
namespace {

const char magic[4] = {'P', 'I', 'X', '2'};
constexpr int headerSize = 16;
// Both sides at the limit give 16384 * 4 * 16384 = 2^30 bytes of pixels, which still fits a 32-bit
// size_t.
constexpr int maxSide = 16384;
constexpr int compressionLevel = 19;
// Pixels of this size or more are mapped whole in one call: written row by
// row, fresh memory would be handed over a page at a time, each a fault.
constexpr size_t mappedFrom = 64 * 1024;

// One decompression context a thread, kept for its later pictures.
ZSTD_DCtx *threadContext()
{
    // Freed when the thread ends. Null when zstd could not create it, which decode turns into a
    // null image.
    thread_local const std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx *)> context(ZSTD_createDCtx(), ZSTD_freeDCtx);
    return context.get();
}

}  // namespace

QByteArray encode(const QImage &image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const size_t rowBytes = size_t(pixels.width()) * 4;
    QByteArray rows(qsizetype(rowBytes * pixels.height()), Qt::Uninitialized);
    // Copied line by line because an image's own stride may be wider than width * 4; the stored
    // rows have no padding.
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(rows.data() + rowBytes * y, pixels.constScanLine(y), rowBytes);
    // The zero fill is what sets header bytes 12 to 15. ZSTD_compressBound is the worst case, so
    // compression cannot run out of room.
    QByteArray bytes(headerSize + qsizetype(ZSTD_compressBound(size_t(rows.size()))), '\0');
    char *at = bytes.data();
    std::memcpy(at, magic, sizeof magic);
    qToLittleEndian<quint32>(quint32(pixels.width()), at + 4);
    qToLittleEndian<quint32>(quint32(pixels.height()), at + 8);
    const size_t compressed = ZSTD_compress(at + headerSize, size_t(bytes.size() - headerSize), rows.constData(),
                                            size_t(rows.size()), compressionLevel);
    if (ZSTD_isError(compressed))
        return {};
    // The unused tail has to go: sizeOf refuses bytes that follow the frame.
    bytes.resize(headerSize + qsizetype(compressed));
    return bytes;
}

QSize sizeOf(const QByteArray &bytes)
{
    if (bytes.size() < headerSize || std::memcmp(bytes.constData(), magic, sizeof magic) != 0)
        return {};
    const quint32 width = qFromLittleEndian<quint32>(bytes.constData() + 4);
    const quint32 height = qFromLittleEndian<quint32>(bytes.constData() + 8);
    if (width == 0 || height == 0 || width > maxSide || height > maxSide)
        return {};
    // When the frame gives no size or is broken, ZSTD_getFrameContentSize returns a huge value
    // that no product of two accepted sides reaches. A 2x3 picture must declare 2 * 4 * 3 = 24
    // bytes.
    const char *frame = bytes.constData() + headerSize;
    const size_t frameBytes = size_t(bytes.size() - headerSize);
    // One frame that says it holds the rows whole, and nothing after it.
    if (ZSTD_getFrameContentSize(frame, frameBytes) != size_t(width) * 4 * height
        || ZSTD_findFrameCompressedSize(frame, frameBytes) != frameBytes)
        return {};
    return QSize(int(width), int(height));
}

QImage decode(const QByteArray &bytes)
{
    const QSize dimensions = sizeOf(bytes);
    if (dimensions.isEmpty())
        return {};
    const size_t size = size_t(dimensions.width()) * 4 * size_t(dimensions.height());
    const char *frame = bytes.constData() + headerSize;
    const size_t frameBytes = size_t(bytes.size() - headerSize);
    ZSTD_DCtx *context = threadContext();
    if (!context)
        return {};
    QImage image = size < mappedFrom ? QImage(dimensions, QImage::Format_ARGB32_Premultiplied)
                                     : MappedPixels::image(dimensions);
    // The frame is unpacked as one unbroken run, so the image must have no padding between its
    // rows.
    if (image.isNull() || size_t(image.sizeInBytes()) != size)
        return {};
    const size_t written = ZSTD_decompressDCtx(context, image.bits(), size, frame, frameBytes);
    if (ZSTD_isError(written) || written != size)
        return {};
    return image;
}

}  // namespace PixelFile
