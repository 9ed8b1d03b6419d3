/*
 * Checks the size a picture is decoded at: scaled down to cover or fit its view, never enlarged,
 * and held within the image reader's memory limit.
 */
#include "platform/views/PictureDecoding.h"

#include <gtest/gtest.h>

#include <QImageReader>

// The size a picture is read at for where it is shown.
TEST(PictureDecoding, APictureIsReadJustBigEnoughForWhereItShows)
{
    struct Case {
        const char *name;
        QSize natural, shown;
        Qt::AspectRatioMode mode;
        QSize read;
    };
    // Fitting 8064 by 6048 into 375 wide gives 6048 * 375 / 8064 = 281.25, so 281. Covering 375
    // from a width of 100 would enlarge, so that picture stays whole.
    const Case cases[] = {
        {"covers a row", {5600, 5600}, {120, 60}, Qt::KeepAspectRatioByExpanding, {120, 120}},
        {"fits the screen", {8064, 6048}, {375, 667}, Qt::KeepAspectRatio, {375, 281}},
        {"smaller than the view: whole", {40, 30}, {120, 60}, Qt::KeepAspectRatioByExpanding, {40, 30}},
        {"narrow and tall: never enlarged", {100, 4000}, {375, 375}, Qt::KeepAspectRatioByExpanding, {100, 4000}},
        {"no size asked: whole", {5600, 5600}, {}, Qt::KeepAspectRatio, {5600, 5600}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PictureDecoding::sizeFor(c.natural, c.shown, c.mode), c.read);
    }
}

TEST(PictureDecoding, APhotoTooBigToReadWholeIsReadWithinTheLimit)
{
    const QSize read = PictureDecoding::sizeFor({8064, 6048}, {}, Qt::KeepAspectRatio);
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    EXPECT_LE(qint64(read.width()) * read.height() * 4, limit);
    // The lower bound catches shrinking too far: halving both sides of a picture just over the
    // limit would leave a quarter.
    EXPECT_GT(qint64(read.width()) * read.height() * 4, limit / 3);
    EXPECT_NEAR(double(read.width()) / read.height(), 8064.0 / 6048.0, 0.01);
}
