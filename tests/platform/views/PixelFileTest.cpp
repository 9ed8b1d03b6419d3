#include "platform/views/PixelFile.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QtEndian>

namespace {

QImage sample()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixelColor(0, 0, QColor(255, 0, 0));
    image.setPixelColor(2, 1, QColor(0, 0, 255, 128));
    return image;
}

}  // namespace

TEST(PixelFile, APictureComesBackPixelForPixel)
{
    const QImage original = sample();
    const QImage back = PixelFile::decode(PixelFile::encode(original));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back, original.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    EXPECT_EQ(PixelFile::encode(original).size(), 16 + 3 * 2 * 4);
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
        {"another magic", wrongMagic},
        {"no width", zeroWide},
        {"more rows than bytes", tooTall},
        {"a width beyond any picture", huge},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(PixelFile::decode(c.bytes).isNull()) << c.what;
}
