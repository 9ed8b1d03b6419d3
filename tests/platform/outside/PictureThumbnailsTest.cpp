/*
 * Checks that picture loading by id gives scaled images through memory, disk and source files. The
 * fixture points the shared cache at a temporary folder, paints source pictures in a second one,
 * and empties the memory before and after each test, since the shared object outlives them.
 * Completions arrive through the event loop unless memory holds the image, so tests start loads,
 * then spin the loop with waitUntil. Expected sizes bring the shorter side down to 240 and leave
 * smaller pictures as they are.
 */
#include "platform/core/AppCachesFolder.h"
#include "platform/outside/PictureThumbnails.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <optional>

using testing_support::waitUntil;

namespace {

class Thumbnails : public ::testing::Test {
protected:
    void SetUp() override
    {
        cachesBefore = AppCachesFolder::path();
        AppCachesFolder::setPath(caches.path());
        PictureThumbnails::shared().clearMemory();
    }
    void TearDown() override
    {
        // Ids such as "m1" would otherwise still answer from memory in a later test, without
        // touching its files.
        PictureThumbnails::shared().clearMemory();
        AppCachesFolder::setPath(cachesBefore);
    }

    // A picture of `size`, red on its left half, kept as `name`.
    QString picture(const QString &name, QSize size, const char *format = "JPG")
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // The painter is a temporary, so it has finished with the image by the end of this
        // statement, before the save.
        QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
        const QString path = files.filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    // Loads and waits for the completion.
    std::optional<QImage> loaded(const QString &id, const QStringList &sources)
    {
        // A failed load still sets this, to a null image, so it stays distinct from a load that
        // never answered.
        std::optional<QImage> result;
        PictureThumbnails::shared().load(id, sources, &screen, [&](const QImage &image) { result = image; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result;
    }

    QString cachesBefore;
    // Both folders are deleted with the fixture, after TearDown has already pointed the cache back
    // to its former path.
    QTemporaryDir caches, files;
    QObject screen;
};

}  // namespace

TEST_F(Thumbnails, ABigPictureIsScaledOnAWorkerKeptOnDiskAndInMemoryAndReadBackWithoutItsSource)
{
    const QString big = picture("big.jpg", QSize(4000, 3000));
    std::optional<QImage> now;
    PictureThumbnails::shared().load("m1", {QString(), big}, &screen, [&](const QImage &image) { now = image; });
    EXPECT_FALSE(now) << "made on the caller's thread";
    ASSERT_TRUE(waitUntil([&] { return now.has_value(); }));
    EXPECT_EQ(now->size(), QSize(320, 240));
    // x 40 lies well inside the red half, 0 to 159 of 320; the threshold of 200 leaves room for
    // JPEG loss.
    EXPECT_EQ(QColor(now->pixel(40, 120)).red() > 200, true) << "the left stays left";
    EXPECT_EQ(PictureThumbnails::shared().cached("m1"), *now);
    const QString kept = PictureThumbnails::fileOf("m1");
    EXPECT_TRUE(kept.startsWith(caches.path()));
    EXPECT_EQ(QImage(kept).size(), QSize(320, 240));

    // Memory answers at once; a later run reads the kept file, the picture gone.
    std::optional<QImage> fromMemory;
    PictureThumbnails::shared().load("m1", {big}, &screen, [&](const QImage &image) { fromMemory = image; });
    // No wait comes before this check, so the completion must have run inside load.
    EXPECT_TRUE(fromMemory.has_value());
    PictureThumbnails::shared().clearMemory();
    QFile::remove(big);
    EXPECT_EQ(loaded("m1", {big})->size(), QSize(320, 240));
}

TEST_F(Thumbnails, TheFirstSourceThatIsAPictureIsUsedAndNoneGivesANullImage)
{
    const QString small = picture("small.png", QSize(100, 60), "PNG");
    const QString tall = picture("tall.jpg", QSize(600, 1200));
    QFile text(files.filePath("notes.jpg"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    struct Case {
        const char *name;
        QStringList sources;
        QSize size;
    };
    // The tall picture shrinks by 240/600 = 0.4, so 600x1200 becomes 240x480. A null image has
    // size 0x0.
    const Case cases[] = {
        {"small stays its size", {small}, QSize(100, 60)},
        {"the thumbnail file before the picture", {small, tall}, QSize(100, 60)},
        {"past a missing file and one that is no picture", {files.filePath("gone.jpg"), text.fileName(), tall},
         QSize(240, 480)},
        {"no picture at all", {QString(), text.fileName()}, QSize(0, 0)},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh id per case keeps an earlier result from answering; the last case gets "t4",
        // which is asked again below.
        const QString id = QStringLiteral("t%1").arg(++n);
        EXPECT_EQ(loaded(id, c.sources)->size(), c.size);
        // A load that finds no picture must leave no file behind.
        EXPECT_EQ(QFileInfo::exists(PictureThumbnails::fileOf(id)), !c.size.isEmpty());
    }
    // Once the download is in, a source that was missing is tried.
    EXPECT_TRUE(loaded("t4", {QString(), text.fileName()})->isNull());
    EXPECT_EQ(loaded("t4", {small, text.fileName()})->size(), QSize(100, 60));
}

TEST_F(Thumbnails, AsksWhileItIsMadeShareTheWorkAndAGoneContextHearsNothing)
{
    const QString big = picture("big.jpg", QSize(2000, 1000));
    int heard = 0;
    bool goneHeard = false;
    {
        // Destroyed before the event loop runs again, so its completion has no context left to run
        // in.
        QObject leaving;
        PictureThumbnails::shared().load("same", {big}, &leaving, [&](const QImage &) { goneHeard = true; });
    }
    for (int i = 0; i < 5; ++i)
        PictureThumbnails::shared().load("same", {big}, &screen, [&](const QImage &image) {
            // Adds one only for the right size, 2000x1000 scaled by 0.24; a wrong one keeps the
            // count below 5 and the wait fails.
            heard += image.size() == QSize(480, 240);
        });
    ASSERT_TRUE(waitUntil([&] { return heard == 5; }));
    EXPECT_FALSE(goneHeard);
}

// A row asks with no file, then again, before that work is done, once its download is in.
TEST_F(Thumbnails, AnAskWithOtherSourcesWhileItIsMadeGetsWorkOfItsOwn)
{
    const QString small = picture("small.png", QSize(100, 60), "PNG");
    std::optional<QImage> before, after;
    PictureThumbnails::shared().load("row", {QString(), QString()}, &screen, [&](const QImage &image) { before = image; });
    PictureThumbnails::shared().load("row", {small, QString()}, &screen, [&](const QImage &image) { after = image; });
    ASSERT_TRUE(waitUntil([&] { return before && after; }));
    EXPECT_EQ(after->size(), QSize(100, 60));
    // Either outcome is allowed for the first ask, as the two pieces of work may finish in any
    // order.
    EXPECT_TRUE(before->isNull() || before->size() == QSize(100, 60));
    // Whichever finished last, the empty result must not have replaced the picture under this id.
    EXPECT_EQ(loaded("row", {small, QString()})->size(), QSize(100, 60));
}
