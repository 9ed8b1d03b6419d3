#include "platform/views/PixelFile.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QtEndian>

namespace {

QImage sample(int width = 3, int height = 2)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixelColor(0, 0, QColor(255, 0, 0));
    image.setPixelColor(width - 1, height - 1, QColor(0, 0, 255, 128));
    return image;
}

}  // namespace

TEST(PixelFile, APictureComesBackPixelForPixel)
{
    // Small pixels are allocated, large ones mapped: both come back whole.
    for (const QImage &original : {sample(), sample(400, 300)}) {
        const QImage back = PixelFile::decode(PixelFile::encode(original));
        ASSERT_FALSE(back.isNull()) << original.width();
        EXPECT_EQ(back, original.convertToFormat(QImage::Format_ARGB32_Premultiplied)) << original.width();
    }
}

TEST(PixelFile, APictureOutlivesTheBytesItCameFromAndCanBeDrawnOn)
{
    const QImage original = sample(400, 300);
    QImage back;
    {
        const QByteArray bytes = PixelFile::encode(original);
        back = PixelFile::decode(bytes);
    }
    back.setPixelColor(1, 1, QColor(0, 255, 0));
    EXPECT_EQ(back.pixelColor(1, 1), QColor(0, 255, 0));
    EXPECT_EQ(back.pixelColor(0, 0), QColor(255, 0, 0));
}

TEST(PixelFile, BytesThatAreNotAWholePixelFileGiveNoPicture)
{
    const QByteArray good = PixelFile::encode(sample());
    QByteArray wrongMagic = good;
    wrongMagic[0] = 'Q';
    QByteArray zeroWide = good;
    qToLittleEndian<quint32>(0, zeroWide.data() + 4);
    QByteArray tooTall = good;
    qToLittleEndian<quint32>(3, tooTall.data() + 8);
    QByteArray huge = good;
    qToLittleEndian<quint32>(0xFFFFFFFFu, huge.data() + 4);
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"header only", good.left(16)},
        {"one byte short", good.chopped(1)},
        {"one byte over", good + 'x'},
        {"a second frame after the rows", good + good.mid(16)},
        {"another magic", wrongMagic},
        {"no width", zeroWide},
        {"more rows than the frame holds", tooTall},
        {"a width beyond any picture", huge},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(PixelFile::decode(c.bytes).isNull()) << c.what;
}
