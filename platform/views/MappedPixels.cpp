/*
 * Gives a QImage an anonymous memory mapping as its pixels and ties the two lifetimes together: Qt
 * calls unmap once the last image sharing the data is gone.
 */
#include "platform/views/MappedPixels.h"

#include <sys/mman.h>

#include <cstdint>

namespace MappedPixels {
namespace {

// munmap needs the size too, so both travel in a heap record that unmap deletes.
struct Mapping {
    void *address;
    size_t size;
};

void unmap(void *info)
{
    auto *mapping = static_cast<Mapping *>(info);
    munmap(mapping->address, mapping->size);
    delete mapping;
}

}  // namespace

QImage image(QSize size, QImage::Format format)
{
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return {};
    // Rows of whole 32-bit words, as a picture's rows are.
    const qsizetype stride = (qsizetype(size.width()) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
    // Three pixels of 24 bits are 72 bits, rounded up to 3 words or 12 bytes a row. Dividing here
    // avoids a product that could wrap round.
    if (size_t(size.height()) > SIZE_MAX / size_t(stride))
        return {};
    const size_t bytes = size_t(stride) * size_t(size.height());
    void *address = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (address == MAP_FAILED)
        return {};
    auto *mapping = new Mapping{address, bytes};
    QImage picture(static_cast<uchar *>(address), size.width(), size.height(), stride, format, unmap, mapping);
    // Refused: Qt did not take the mapping.
    if (picture.isNull())
        unmap(mapping);
    return picture;
}

}  // namespace MappedPixels
