/*
 * Saves pictures into an album folder and checks the files left there and the answers given. A
 * save answers through a completion tied to a context object, so tests keep that object alive and
 * wait, or destroy it to see the answer dropped. The clock, the pictures folder and the writer are
 * replaced for a test and must be put back, the first two by their objects' lifetimes and the
 * writer by hand.
 */
#include "platform/core/Clock.h"
#include "platform/core/ManualClock.h"
#include "platform/media/PhotoAlbum.h"
#include "tests/platform/media/PicturesFolder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <optional>

using testing_support::waitUntil;

namespace {

QImage picture(QColor colour)
{
    QImage image(60, 40, QImage::Format_ARGB32);
    image.fill(colour);
    // The temporary painter ends with this statement, so the image is no longer being painted when
    // it is returned.
    QPainter(&image).fillRect(0, 0, 10, 10, Qt::black);  // which way is up
    return image;
}

// Saves and waits for the completion; its error.
QString saved(const QImage &image)
{
    // The context must live until the answer comes, or the completion would be dropped and the
    // wait would run out.
    QObject screen;
    std::optional<QString> error;
    PhotoAlbum::save(image, &screen, [&](const QString &e) { error = e; });
    EXPECT_TRUE(waitUntil([&] { return error.has_value(); }));
    // An empty string means success, so a missing answer is given a text and can't pass for one.
    return error.value_or(QStringLiteral("no answer"));
}

QStringList albumFiles(const PicturesFolder &folder)
{
    // Hidden files are listed as well, so a temporary file left behind would upset the counts.
    return QDir(folder.album()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace

TEST(PhotoAlbum, SavedPicturesReadBackEqualAndNeverReplaceOneAnother)
{
    const PicturesFolder folder;
    EXPECT_EQ(folder.album(), folder.pictures() + "/Tavoran");
    const QImage red = picture(Qt::red), green = picture(Qt::green);
    EXPECT_EQ(saved(red), QString());
    EXPECT_EQ(saved(green), QString()) << "in the same second as the first";
    const QStringList files = albumFiles(folder);
    ASSERT_EQ(files.size(), 2) << files.join(", ").toStdString();
    QList<QImage> back;
    for (const QString &name : files) {
        EXPECT_TRUE(name.endsWith(".png")) << name.toStdString();
        // Reading a PNG may give another pixel format, and images of different formats don't
        // compare equal.
        back << QImage(folder.album() + "/" + name).convertToFormat(QImage::Format_ARGB32);
    }
    EXPECT_TRUE(back.contains(red));
    EXPECT_TRUE(back.contains(green));
}

TEST(PhotoAlbum, ManySavesAtOnceEachLeaveTheirOwnFile)
{
    const PicturesFolder folder;
    const ManualClock clock;  // every save in the same second, racing for the same names
    constexpr int kScreens = 40, kSavesEach = 24;
    std::vector<std::unique_ptr<QObject>> screens;
    int answered = 0;
    QStringList errors;
    for (int s = 0; s < kScreens; ++s) {
        screens.push_back(std::make_unique<QObject>());
        for (int i = 0; i < kSavesEach; ++i) {
            // Hues repeat after 360 of the 960 pictures, so two saves may hold the same image and
            // must still get a file each.
            PhotoAlbum::save(picture(QColor::fromHsv((s * kSavesEach + i) % 360, 200, 200)), screens.back().get(),
                             [&](const QString &error) {
                                 ++answered;
                                 if (!error.isEmpty())
                                     errors << error;
                             });
        }
    }
    ASSERT_TRUE(waitUntil([&] { return answered == kScreens * kSavesEach; }, 60000));
    EXPECT_TRUE(errors.isEmpty()) << errors.value(0).toStdString();
    EXPECT_EQ(albumFiles(folder).size(), kScreens * kSavesEach);
}

TEST(PhotoAlbum, ALinkNamedLikeTheNextPictureIsNeitherFollowedNorReplaced)
{
    const PicturesFolder folder;
    const ManualClock clock;
    const QTemporaryDir outside;
    ASSERT_TRUE(QDir().mkpath(folder.album()));
    // The manual clock stands still, so this stamp is the one the save will put in its file name.
    const QString stamp = Clock::now().toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString link = folder.album() + "/IMG-" + stamp + ".png";
    const QString target = outside.filePath("elsewhere.png");
    // The target doesn't exist, so a plain existence check would call the name free, and opening
    // it for writing would create the target.
    ASSERT_TRUE(QFile::link(target, link));

    EXPECT_EQ(saved(picture(Qt::red)), QString());
    EXPECT_FALSE(QFileInfo::exists(target)) << "written through the link";
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    // The taken name is passed over and the next one tried, with -1 added.
    const QString next = folder.album() + "/IMG-" + stamp + "-1.png";
    EXPECT_EQ(QImage(next).convertToFormat(QImage::Format_ARGB32), picture(Qt::red));
}

TEST(PhotoAlbum, AFolderThatCannotBeWrittenOrANullPictureGivesAnErrorAndNoFile)
{
    {
        // No folder can be created under /proc, whoever runs the test. The block ends this
        // folder's life before the next one is set up.
        const PicturesFolder readOnly(QStringLiteral("/proc/self"));
        EXPECT_FALSE(saved(picture(Qt::red)).isEmpty());
    }
    const PicturesFolder folder;
    QFile inTheWay(folder.album());  // a file where the album's folder would be
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    EXPECT_FALSE(saved(picture(Qt::red)).isEmpty());
    // With the obstacle gone, the null picture is the only reason left for an error.
    QFile::remove(folder.album());
    EXPECT_FALSE(saved(QImage()).isEmpty());
    EXPECT_TRUE(albumFiles(folder).isEmpty());
}

TEST(PhotoAlbum, TheCompletionIsDroppedWhenItsContextGoesAndAWriterCanBePutInPlace)
{
    const PicturesFolder folder;
    QList<QImage> written;
    // The writer stands in for writing the file; its empty string reports success.
    PhotoAlbum::setWriter([&](const QImage &image) {
        written << image;
        return QString();
    });
    bool called = false;
    {
        // The object dies at the end of this block, before its answer can be delivered. The
        // picture must be written all the same.
        QObject screen;
        PhotoAlbum::save(picture(Qt::blue), &screen, [&](const QString &) { called = true; });
    }
    ASSERT_TRUE(waitUntil([&] { return written.size() == 1; }));
    // Its context was gone before the picture was written: a later save's answer shows it was dropped.
    QObject later;
    bool laterCalled = false;
    PhotoAlbum::save(picture(Qt::blue), &later, [&](const QString &) { laterCalled = true; });
    ASSERT_TRUE(waitUntil([&] { return laterCalled; }));
    // The writer refers to the local list, so it is taken out before the test ends.
    PhotoAlbum::setWriter({});
    EXPECT_FALSE(called);
    EXPECT_EQ(written.size(), 2);
    EXPECT_EQ(written.first(), picture(Qt::blue));
    EXPECT_TRUE(albumFiles(folder).isEmpty());
}
