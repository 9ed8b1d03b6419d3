#include "platform/media/ImageEncoding.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

TEST(ImageEncoding, APictureBecomesASquareJpegOfTheGivenSide)
{
    QImage wide(300, 100, QImage::Format_RGB32);
    wide.fill(QColor(200, 30, 30));
    for (const qreal quality : {1.0, 0.3}) {
        QByteArray bytes = ImageEncoding::squareJpeg(wide, 128, quality);
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        EXPECT_EQ(reader.format(), "jpeg");
        const QImage back = reader.read();
        EXPECT_EQ(back.size(), QSize(128, 128));
        EXPECT_NEAR(QColor(back.pixel(64, 64)).red(), 200, 12);
    }
    EXPECT_GT(ImageEncoding::squareJpeg(wide, 128, 1.0).size(), ImageEncoding::squareJpeg(wide, 128, 0.1).size());
    EXPECT_TRUE(ImageEncoding::squareJpeg(QImage(), 128, 1.0).isEmpty());
}

TEST(ImageEncoding, Base64BreaksItsLinesAfterSixtyFourCharacters)
{
    struct Case {
        int bytes;
        QList<int> lineLengths;
    };
    // 48 bytes are exactly 64 characters.
    const QList<Case> cases{{0, {}}, {3, {4}}, {48, {64}}, {49, {64, 4}}, {96, {64, 64}}, {100, {64, 64, 8}}};
    for (const Case &c : cases) {
        QByteArray data(c.bytes, '\0');
        for (int i = 0; i < c.bytes; ++i)
            data[i] = char(i * 37);
        const QByteArray encoded = ImageEncoding::base64With64CharacterLines(data);
        QList<int> lengths;
        for (const QByteArray &line : encoded.split('\n'))
            if (!encoded.isEmpty())
                lengths << int(line.size() - (line.endsWith('\r') ? 1 : 0));
        EXPECT_EQ(lengths, c.lineLengths) << c.bytes;
        EXPECT_EQ(encoded.count("\r\n"), qMax(0, int(c.lineLengths.size()) - 1));
        EXPECT_EQ(QByteArray::fromBase64(encoded), data) << "a reader skips the breaks";
    }
}
