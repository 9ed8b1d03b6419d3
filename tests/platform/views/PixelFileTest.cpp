/*
 * Writes pictures and animations to bytes and reads them back, then feeds the decoders damaged
 * bytes. A good file has to return the same pixels, in premultiplied form; a damaged one has to
 * give a null picture or no frames at all, never a part. Both formats share sample() for their
 * pictures and cutOrOverrun() for the common damage, and each adds its own by overwriting header
 * fields in a copy of a good file.
 */
#include "platform/views/FramesFile.h"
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
    // Opposite corners differ, so swapped rows or columns show, and the half-transparent blue
    // tests the alpha as well.
    image.setPixelColor(width - 1, height - 1, QColor(0, 0, 255, 128));
    return image;
}

// Bytes that are not a whole file, and what is wrong with them.
struct Malformed {
    const char *what;
    QByteArray bytes;
};

// The usual ways of being cut short or overrun, as `good` would be.
QList<Malformed> cutOrOverrun(const QByteArray &good)
{
    return {{"empty", {}}, {"header only", good.left(16)}, {"one byte short", good.chopped(1)},
            {"one byte over", good + 'x'}};
}

}  // namespace

TEST(PixelFile, APictureComesBackPixelForPixel)
{
    // Small pixels are allocated, large ones mapped: both come back whole.
    for (const QImage &original : {sample(), sample(400, 300)}) {
        const QImage back = PixelFile::decode(PixelFile::encode(original));
        ASSERT_FALSE(back.isNull()) << original.width();
        // Images of different formats do not compare equal, so the original is converted first.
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
    // The bytes are gone by now, so this write works only if the picture has pixels of its own.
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
    // Width is the number at byte 4 and height the one at byte 8; the rows begin at 16. Each case
    // changes its own copy and leaves the good bytes as they were.
    qToLittleEndian<quint32>(0, zeroWide.data() + 4);
    QByteArray tooTall = good;
    qToLittleEndian<quint32>(3, tooTall.data() + 8);
    QByteArray huge = good;
    // The largest 32-bit value: it does not fit a signed int, and a row size computed from it in
    // 32 bits would wrap.
    qToLittleEndian<quint32>(0xFFFFFFFFu, huge.data() + 4);
    const QList<Malformed> cases = cutOrOverrun(good) + QList<Malformed>{
        {"a second frame after the rows", good + good.mid(16)},
        {"another magic", wrongMagic},
        {"no width", zeroWide},
        {"more rows than the frame holds", tooTall},
        {"a width beyond any picture", huge},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(PixelFile::decode(c.bytes).isNull()) << c.what;
}

TEST(FramesFile, AnAnimationComesBackWithItsDelaysAndLoops)
{
    // The second frame is flipped so that the two differ, and a delay of 0 has to survive as it
    // is.
    const FramesFile::Animation original{{sample(), sample(3, 2).mirrored()}, {40, 0}, 2};
    const FramesFile::Animation back = FramesFile::decode(FramesFile::encode(original));
    ASSERT_EQ(back.frames.size(), 2);
    EXPECT_EQ(back.frames.at(1), original.frames.at(1).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    EXPECT_EQ(back.delaysMs, (QList<int>{40, 0}));
    EXPECT_EQ(back.loopCount, 2);
}

// Read, a file's frames wait as pixel files: each is decoded when first asked
// for, once for every copy of the animation.
TEST(FramesFile, AFrameIsDecodedWhenFirstAskedForAndOnceForEveryCopy)
{
    const FramesFile::Animation original{{sample(), sample(3, 2).mirrored()}, {40, 0}, -1};
    const FramesFile::Animation read = FramesFile::decode(FramesFile::encode(original));
    const FramesFile::Animation copy = read;
    ASSERT_EQ(copy.frames.size(), 2);
    const QImage second = copy.frames.at(1);
    EXPECT_EQ(second, original.frames.at(1).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // Equal keys mean the same image data, not just equal pixels; a second decoding would have
    // made a new key.
    EXPECT_EQ(read.frames.at(1).cacheKey(), second.cacheKey());
    EXPECT_NE(read.frames.at(0).cacheKey(), second.cacheKey());
    // An index outside the list, on either side, gives a null picture.
    EXPECT_TRUE(read.frames.at(2).isNull());
    EXPECT_TRUE(read.frames.at(-1).isNull());
    // A frame added to a copy leaves the others as they were.
    FramesFile::Animation longer = read;
    longer.frames.append(sample());
    EXPECT_EQ(longer.frames.size(), 3);
    EXPECT_EQ(read.frames.size(), 2);
    // The longer copy still shares the frame that was decoded before it was made.
    EXPECT_EQ(longer.frames.at(1).cacheKey(), second.cacheKey());
}

TEST(FramesFile, BytesThatAreNotAWholeFramesFileGiveNoFrames)
{
    const QByteArray good = FramesFile::encode({{sample(), sample()}, {40, 40}, -1});
    QByteArray moreFrames = good;
    qToLittleEndian<quint32>(3, moreFrames.data() + 4);
    QByteArray noFrames = good;
    qToLittleEndian<quint32>(0, noFrames.data() + 4);
    QByteArray longFrame = good;
    // The first frame's length stands 4 bytes after the 16-byte header. A frame as long as the
    // whole file cannot fit behind that header.
    qToLittleEndian<quint32>(quint32(good.size()), longFrame.data() + 16 + 4);
    const QList<Malformed> cases = cutOrOverrun(good) + QList<Malformed>{
        {"more frames than it holds", moreFrames},
        {"no frames", noFrames},
        {"a frame longer than the file", longFrame},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(FramesFile::decode(c.bytes).frames.isEmpty()) << c.what;
}
