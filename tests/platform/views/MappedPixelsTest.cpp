/*
 * Checks that pictures made on mapped memory have the right layout, have their pages in memory
 * from the start, and give the mapping back when the last copy goes. Both tests ask the system
 * through residentPages(), which tells a mapped range from one that is gone.
 */
#include "platform/views/MappedPixels.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

// The pages of `bytes` from `address` that are in memory, or -1 when the range is not mapped.
int residentPages(const void *address, size_t bytes)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // One byte for each page, a part page counting as whole: 4097 bytes on 4096-byte pages need
    // two.
    std::vector<unsigned char> pages((bytes + page - 1) / page);
    // mincore() wants an address at the start of a page; anything else fails with another error
    // and gives -2, so a picture's pixels must start on one.
    if (mincore(const_cast<void *>(address), bytes, pages.data()) != 0)
        return errno == ENOMEM ? -1 : -2;
    int resident = 0;
    for (const unsigned char flags : pages)
        resident += flags & 1;
    return resident;
}

TEST(MappedPixels, APictureHasWholeWordRowsAndComesWithAllItsPages)
{
    const struct {
        QSize size;
        QImage::Format format;
        qsizetype rowBytes;
    } cases[] = {
        {{375, 667}, QImage::Format_ARGB32_Premultiplied, 1500},
        {{3, 2}, QImage::Format_RGB888, 12},
        {{1, 1}, QImage::Format_ARGB32_Premultiplied, 4},
    };
    for (const auto &c : cases) {
        QImage picture = MappedPixels::image(c.size, c.format);
        ASSERT_FALSE(picture.isNull()) << c.size.width();
        EXPECT_EQ(picture.size(), c.size);
        EXPECT_EQ(picture.format(), c.format);
        EXPECT_EQ(picture.bytesPerLine(), c.rowBytes);
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        EXPECT_EQ(residentPages(picture.constBits(), size_t(picture.sizeInBytes())),
                  int((size_t(picture.sizeInBytes()) + page - 1) / page));
        // Its own pixels, written in place.
        picture.fill(Qt::red);
        EXPECT_EQ(picture.pixelColor(c.size.width() - 1, c.size.height() - 1), QColor(Qt::red));
    }
    EXPECT_TRUE(MappedPixels::image(QSize(0, 5)).isNull());
    EXPECT_TRUE(MappedPixels::image(QSize(5, 5), QImage::Format_Invalid).isNull());
}

TEST(MappedPixels, TheMemoryGoesBackWithTheLastCopyOfThePicture)
{
    const uchar *pixels = nullptr;
    size_t bytes = 0;
    {
        const QImage picture = MappedPixels::image(QSize(512, 512));
        const QImage copy = picture;
        pixels = copy.constBits();
        bytes = size_t(copy.sizeInBytes());
        {
            const QImage gone = picture;
        }
        EXPECT_GT(residentPages(pixels, bytes), 0);
    }
    // Dropping one copy left the pixels mapped; only now are both remaining holders gone.
    EXPECT_EQ(residentPages(pixels, bytes), -1);
}

}  // namespace
