#include "platform/media/PhotoAlbum.h"
#include "tests/platform/media/PicturesFolder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <optional>

using testing_support::spin;
using testing_support::waitUntil;

namespace {

QImage picture(QColor colour)
{
    QImage image(60, 40, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter(&image).fillRect(0, 0, 10, 10, Qt::black);  // which way is up
    return image;
}

// Saves and waits for the completion; its error.
QString saved(const QImage &image)
{
    QObject screen;
    std::optional<QString> error;
    PhotoAlbum::save(image, &screen, [&](const QString &e) { error = e; });
    EXPECT_TRUE(waitUntil([&] { return error.has_value(); }));
    return error.value_or(QStringLiteral("no answer"));
}

QStringList albumFiles(const PicturesFolder &folder)
{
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
        back << QImage(folder.album() + "/" + name).convertToFormat(QImage::Format_ARGB32);
    }
    EXPECT_TRUE(back.contains(red));
    EXPECT_TRUE(back.contains(green));
}

TEST(PhotoAlbum, AFolderThatCannotBeWrittenOrANullPictureGivesAnErrorAndNoFile)
{
    {
        const PicturesFolder readOnly(QStringLiteral("/proc/self"));
        EXPECT_FALSE(saved(picture(Qt::red)).isEmpty());
    }
    const PicturesFolder folder;
    QFile inTheWay(folder.album());  // a file where the album's folder would be
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    EXPECT_FALSE(saved(picture(Qt::red)).isEmpty());
    QFile::remove(folder.album());
    EXPECT_FALSE(saved(QImage()).isEmpty());
    EXPECT_TRUE(albumFiles(folder).isEmpty());
}

TEST(PhotoAlbum, TheCompletionIsDroppedWhenItsContextGoesAndAWriterCanBePutInPlace)
{
    const PicturesFolder folder;
    QList<QImage> written;
    PhotoAlbum::setWriter([&](const QImage &image) {
        written << image;
        return QString();
    });
    bool called = false;
    {
        QObject screen;
        PhotoAlbum::save(picture(Qt::blue), &screen, [&](const QString &) { called = true; });
    }
    ASSERT_TRUE(waitUntil([&] { return written.size() == 1; }));
    spin(30);
    PhotoAlbum::setWriter({});
    EXPECT_FALSE(called);
    EXPECT_EQ(written.first(), picture(Qt::blue));
    EXPECT_TRUE(albumFiles(folder).isEmpty());
}
