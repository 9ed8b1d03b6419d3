/*
 * Checks the conversions between pictures and bytes in both directions: square JPEGs, base64
 * broken into lines, and decoding from raw or base64 bytes. Sources are built in memory, and
 * results are read back with Qt's own decoders, so the output is judged independently of the code
 * that made it.
 */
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
        // JPEG is lossy, so the colour may drift a little from 200.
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
        // Varied bytes let the round trip notice lost or swapped data, which zeros would hide.
        for (int i = 0; i < c.bytes; ++i)
            data[i] = char(i * 37);
        const QByteArray encoded = ImageEncoding::base64With64CharacterLines(data);
        QList<int> lengths;
        // Splitting an empty array still gives one empty piece; the check inside keeps it from
        // counting as a line.
        for (const QByteArray &line : encoded.split('\n'))
            if (!encoded.isEmpty())
                lengths << int(line.size() - (line.endsWith('\r') ? 1 : 0));
        EXPECT_EQ(lengths, c.lineLengths) << c.bytes;
        // Breaks stand between lines and not after the last: 100 bytes make 136 characters, in
        // lines of 64, 64 and 8 with two breaks.
        EXPECT_EQ(encoded.count("\r\n"), qMax(0, int(c.lineLengths.size()) - 1));
        EXPECT_EQ(QByteArray::fromBase64(encoded), data) << "a reader skips the breaks";
    }
}

TEST(ImageEncoding, PicturesComeBackFromBytesAndFromStrictBase64)
{
    QImage dot(3, 2, QImage::Format_RGB32);
    dot.fill(QColor(10, 200, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    dot.save(&buffer, "PNG");
    const QString base64 = QString::fromLatin1(png.toBase64());

    EXPECT_EQ(ImageEncoding::decode(png).size(), QSize(3, 2));
    EXPECT_TRUE(ImageEncoding::decode("not a picture").isNull());
    EXPECT_TRUE(ImageEncoding::decode({}).isNull());
    struct Case {
        QString text;
        bool picture;
    };
    // Cutting eight characters leaves well-formed base64 but an incomplete PNG, and "5piv" is
    // well-formed too but holds just three bytes. Both must fail at the picture, the others at the
    // text.
    for (const Case &c : {Case{base64, true}, Case{base64 + "\n", false}, Case{" " + base64, false},
                          Case{base64.left(base64.size() - 8), false}, Case{QStringLiteral("5piv"), false},
                          Case{QStringLiteral("图") + base64, false}, Case{{}, false}})
        EXPECT_EQ(!ImageEncoding::decodeBase64(c.text).isNull(), c.picture) << c.text.left(12).toStdString();
}
