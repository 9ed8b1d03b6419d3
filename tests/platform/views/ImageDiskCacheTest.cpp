/*
 * Checks that downloaded pictures are kept as files in the caches folder and used again by a cache
 * with empty memory. A fresh ImageCache stands in for a new run of the app: the first one
 * downloads, a later one has only the disk. The server's request log tells a read from disk from a
 * new download, and the folder's listing shows what was written. The tests also cover huge
 * pictures, damaged files and failed downloads.
 */
#include "platform/core/AppCachesFolder.h"
#include "platform/views/ImageCache.h"
#include "platform/views/ImageView.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/support/BigPictures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <optional>

using testing_support::waitUntil;

namespace {

QByteArray pngOf(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Every file under the caches folder, relative to it.
QStringList keptFiles()
{
    QStringList files;
    const QDir caches(AppCachesFolder::path());
    // Hidden and system files are listed as well, so a stray temporary file would show up in the
    // counts.
    QDirIterator it(caches.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(caches.relativeFilePath(it.next()));
    return files;
}

void clearCaches()
{
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but runs
    // on.
    for (const AppCachesFolder::Entry &entry : AppCachesFolder::entries())
        ASSERT_TRUE(AppCachesFolder::remove(entry.name));
}

class ImageDiskCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        server.serveFile("/img/face.png", pngOf({4, 3}), "image/png");
    }

    QUrl url(const QString &pathAndQuery) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.imagePort()).arg(pathAndQuery));
    }

    // Asks `cache` for `address`; the picture once it has come, and whether it came at once.
    std::pair<QImage, bool> load(ImageCache &cache, const QUrl &address)
    {
        // The optional tells "no answer yet" from the null picture that a failed load hands over.
        std::optional<QImage> result;
        cache.load(address, &context, [&](const QImage &image) { result = image; });
        // Read before the event loop runs, so it is true only if the callback ran inside load().
        const bool atOnce = result.has_value();
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return {result.value_or(QImage()), atOnce};
    }

    FakeOperator server;
    QObject context;
};

TEST_F(ImageDiskCacheTest, ALaterCacheShowsAKeptPictureWithNoRequestUntilTheCachesAreCleared)
{
    // The address's query must not find its way into a path.
    const QUrl address = url("/img/face.png?name=../../escape/face.png&dir=/tmp");
    {
        // The cache lives in this block only, so its memory is gone before the next one is made
        // and just the file is left.
        ImageCache cache;
        const auto [image, atOnce] = load(cache, address);
        EXPECT_EQ(image.size(), QSize(4, 3));
        EXPECT_FALSE(atOnce);
    }
    ASSERT_EQ(server.requests("/img/face.png").size(), 1);
    const QStringList files = keptFiles();
    ASSERT_EQ(files.size(), 1) << files.join(' ').toStdString();
    // The file name is 64 hex digits directly under "images", so neither the dots and slashes of
    // the query nor its "dir" reach the path.
    EXPECT_TRUE(QRegularExpression("^images/[0-9a-f]{64}$").match(files.first()).hasMatch()) << files.first().toStdString();

    {
        ImageCache later;
        const auto [image, atOnce] = load(later, address);
        EXPECT_EQ(image.size(), QSize(4, 3));
        EXPECT_FALSE(atOnce) << "read on a worker";
        EXPECT_EQ(later.pendingCount(), 0);
    }
    // Still one request in all, so the second picture came from the file.
    EXPECT_EQ(server.requests("/img/face.png").size(), 1);

    clearCaches();
    ImageCache afterClearing;
    const auto [image, atOnce] = load(afterClearing, address);
    EXPECT_EQ(image.size(), QSize(4, 3));
    EXPECT_FALSE(atOnce);
    // With the file gone the third cache has to ask the server again, and it writes one new file.
    EXPECT_EQ(server.requests("/img/face.png").size(), 2);
    EXPECT_EQ(keptFiles().size(), 1);
}

// A photo over Qt's allocation limit and the memory budget shows in a row at
// the row's size, from the download and from the disk, and stays in memory
// at that size: the next row shows it at once.
TEST_F(ImageDiskCacheTest, AHugePictureShowsAtTheViewsSizeAndIsKeptSmall)
{
    server.serveFile("/img/photo.jpg", big_pictures::encoded(big_pictures::photo, "JPEG"), "image/jpeg");
    QImage placeholder(2, 2, QImage::Format_RGB32);
    placeholder.fill(Qt::gray);
    // The first round downloads the photo. The second finds memory cleared but the file still
    // there, which the single request counted after the loop confirms.
    for (const char *from : {"the download", "the disk"}) {
        SCOPED_TRACE(from);
        ImageCache::shared().clearMemory();
        ImageView row(QRectF(0, 0, 120, 60));
        row.setContentMode(ImageView::ContentMode::AspectFill);
        row.setImageUrl(url("/img/photo.jpg"), placeholder);
        ASSERT_TRUE(waitUntil([&] { return row.image() != placeholder; }, 20000));
        const QImage shown = row.image();
        // AspectFill scales until both sides are covered: at width 120 the photo is 90 high, more
        // than the 60 needed, and the overhang is kept in the picture.
        EXPECT_EQ(shown.size(), QSize(120, 90)) << "covers the row, keeping the photo's shape";
        // One pixel near the left edge and one near the right show that the whole width was
        // decoded. The limit of 200 leaves room for JPEG's loss.
        EXPECT_GT(QColor(shown.pixel(10, 45)).red(), 200);
        EXPECT_GT(QColor(shown.pixel(110, 45)).blue(), 200);

        ImageView next(QRectF(0, 0, 120, 60));
        next.setContentMode(ImageView::ContentMode::AspectFill);
        next.setImageUrl(url("/img/photo.jpg"), placeholder);
        // No wait comes before this, so the second row must have been served from memory at the
        // reduced size.
        EXPECT_EQ(next.image(), shown) << "kept in memory";
    }
    EXPECT_EQ(server.requests("/img/photo.jpg").size(), 1);
}

TEST_F(ImageDiskCacheTest, AKeptFileThatIsNoLongerAPictureIsFetchedAgain)
{
    const QByteArray png = pngOf({4, 3});
    // The first 20 bytes of a PNG hold its 8-byte signature and the start of the header chunk, so
    // the cut file still looks like a PNG at its beginning.
    const QList<std::pair<const char *, QByteArray>> damages = {
        {"garbage", "not a picture at all"}, {"empty", QByteArray()}, {"cut short", png.left(20)}};
    for (const auto &[name, damaged] : damages) {
        SCOPED_TRACE(name);
        clearCaches();
        // The server is set up afresh for each case, so the count of 2 below covers this case
        // alone.
        server.clear();
        server.serveFile("/img/face.png", png, "image/png");
        {
            ImageCache cache;
            load(cache, url("/img/face.png"));
        }
        ASSERT_EQ(keptFiles().size(), 1);
        // The path is remembered so that the end of the case can look at the same file again.
        const QString kept = QDir(AppCachesFolder::path()).filePath(keptFiles().first());
        {
            QFile file(kept);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(damaged);
        }

        ImageCache later;
        const auto [image, atOnce] = load(later, url("/img/face.png"));
        EXPECT_FALSE(atOnce);
        EXPECT_EQ(image.size(), QSize(4, 3));
        // One request filled the cache, and the second replaced the damaged file.
        EXPECT_EQ(server.requests("/img/face.png").size(), 2);
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The kept file is byte for byte what the server sent, not a picture encoded anew.
        EXPECT_EQ(file.readAll(), png);
    }
}

TEST_F(ImageDiskCacheTest, AFailedDownloadKeepsNothing)
{
    server.serveFile("/img/garbage.png", "not a picture", "image/png");
    ImageCache cache;
    for (const char *path : {"/img/missing.png", "/img/garbage.png"}) {
        SCOPED_TRACE(path);
        // A failed load still calls back, with a null picture; otherwise the wait inside load()
        // would run out.
        EXPECT_TRUE(load(cache, url(path)).first.isNull());
    }
    // The garbage arrived as a successful answer labelled image/png, so the bytes must be found to
    // be a picture before they are kept.
    EXPECT_TRUE(keptFiles().isEmpty());
}

}  // namespace
