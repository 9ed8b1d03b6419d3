/*
 * Checks that the caches folder can be listed and emptied without touching anything outside it.
 * The tests build real files, folders and links on disk, then call entries() and remove() and look
 * at what is left. They cover links that lead out, names that aren't direct children, and paths
 * that would make the home folder or the cache root the caches folder. The path is shared by the
 * process, and the first test needs the folder to be empty when it starts.
 */
#include "platform/core/AppCachesFolder.h"
#include "platform/core/AppDataFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// A failed ASSERT leaves just this helper, not the calling test, which goes on with the failure
// recorded.
void writeFile(const QString &path, qsizetype size)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(QByteArray(size, 'x'));
}

// Gives -1 for a name that isn't listed, so a missing entry can't be taken for an empty file.
qint64 sizeOf(const QList<AppCachesFolder::Entry> &entries, const QString &name)
{
    for (const AppCachesFolder::Entry &entry : entries)
        if (entry.name == name)
            return entry.size;
    return -1;
}

// Keeps the order of entries(), so comparing the result also checks the sorting.
QStringList namesOf(const QList<AppCachesFolder::Entry> &entries)
{
    QStringList names;
    for (const AppCachesFolder::Entry &entry : entries)
        names.append(entry.name);
    return names;
}

TEST(CachesFolderTest, EntriesCountThemselvesAndGoWithoutFollowingLinks)
{
    // Stands for data elsewhere on the disk. Links in the caches folder will point here, and its
    // files must survive the clearing.
    QTemporaryDir outside;
    const QString outsideFile = outside.filePath("kept.bin");
    writeFile(outsideFile, 7777);
    ASSERT_TRUE(QDir(outside.path()).mkdir("folder"));
    writeFile(outside.filePath("folder/also-kept.bin"), 10);

    const QString caches = AppCachesFolder::path();
    EXPECT_NE(QDir::cleanPath(caches), QDir::cleanPath(AppDataFolder::path()));
    ASSERT_TRUE(QDir().mkpath(caches + "/sub/deeper"));
    writeFile(caches + "/a.bin", 1000);
    writeFile(caches + "/.hidden", 48);
    writeFile(caches + "/sub/inner.bin", 5000);
    writeFile(caches + "/sub/deeper/innermost.bin", 3);
    ASSERT_TRUE(QFile::link(outsideFile, caches + "/link"));
    ASSERT_TRUE(QFile::link(outside.filePath("folder"), caches + "/sub/folder-link"));
    // The target gone is never created; the link itself still has to be listed and removed.
    ASSERT_TRUE(QFile::link(caches + "/gone", caches + "/dangling"));

    const QList<AppCachesFolder::Entry> entries = AppCachesFolder::entries();
    // Direct children only, with hidden files and dangling links included and without the contents
    // of sub.
    EXPECT_EQ(namesOf(entries), (QStringList{".hidden", "a.bin", "dangling", "link", "sub"}));
    EXPECT_EQ(sizeOf(entries, "a.bin"), 1000);
    EXPECT_EQ(sizeOf(entries, ".hidden"), 48);
    // A folder counts its own entry, not what it holds.
    EXPECT_EQ(sizeOf(entries, "sub"), QFileInfo(caches + "/sub").size());
    // inner.bin alone has 5000 bytes, so a smaller size shows that the contents weren't added up.
    EXPECT_LT(sizeOf(entries, "sub"), 5000);
    // A link counts itself: the length of the path it holds.
    EXPECT_EQ(sizeOf(entries, "link"), QFile::encodeName(outsideFile).size());
    EXPECT_EQ(sizeOf(entries, "dangling"), QFile::encodeName(caches + "/gone").size());

    // Removing sub has to take deeper and folder-link with it, while the folder behind that link
    // keeps its file.
    for (const AppCachesFolder::Entry &entry : entries)
        EXPECT_TRUE(AppCachesFolder::remove(entry.name)) << entry.name.toStdString();
    EXPECT_TRUE(AppCachesFolder::entries().isEmpty());
    // Emptying leaves the caches folder itself in place.
    EXPECT_TRUE(QFileInfo(caches).isDir());
    // Looks at the disk directly, with hidden and system entries, so something that entries()
    // leaves out would be noticed too.
    EXPECT_TRUE(QDir(caches).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_EQ(QFileInfo(outsideFile).size(), 7777);
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("folder/also-kept.bin")));

    EXPECT_FALSE(AppCachesFolder::remove("a.bin")) << "already gone";
}

// remove() takes the name of a direct child and nothing else. Refused here are the empty name, the
// dot names, a path going up, a path into a subfolder, even though that file lies within the
// caches, and an absolute path.
TEST(CachesFolderTest, NamesOutsideTheFolderAreRefused)
{
    const QString caches = AppCachesFolder::path();
    ASSERT_TRUE(QDir().mkpath(caches + "/sub"));
    writeFile(caches + "/sub/inner.bin", 5);
    // Placed right beside the caches folder, where ../victim would lead.
    const QString victim = QFileInfo(caches).absolutePath() + "/victim";
    writeFile(victim, 5);
    for (const QString &name : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../victim"),
                                QStringLiteral("sub/inner.bin"), QStringLiteral("/") + victim}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(AppCachesFolder::remove(name));
    }
    EXPECT_TRUE(QFileInfo::exists(victim));
    EXPECT_TRUE(QFileInfo::exists(caches + "/sub/inner.bin"));
    // Lies outside the caches folder, so clearing that wouldn't remove it.
    QFile::remove(victim);
}

// The home folder and the cache root stand in a temporary folder here, through
// the environment the case starts with again when it ends.
TEST(CachesFolderTest, TheHomeFolderAndTheCacheRootAreNeverCleared)
{
    QTemporaryDir outer;
    const QString home = outer.filePath("home");
    const QString cacheRoot = outer.filePath("cache-root");
    ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(cacheRoot));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheRoot));
    // A file in each folder that would be listed and removable if the folder were accepted; the
    // last loop checks that both are still there.
    for (const QString &folder : {home, cacheRoot})
        writeFile(folder + "/precious", 1);
    ASSERT_TRUE(QFile::link(home, outer.filePath("link-to-home")));

    struct Case {
        const char *name;
        QString folder;
    };
    // The same folder is given in several spellings, so comparing the path text wouldn't be
    // enough: a slash at the end and a link both lead to home. The outer folder isn't home itself
    // but holds it.
    for (const Case &c : {Case{"home", home}, Case{"home with a slash", home + "/"}, Case{"cache root", cacheRoot},
                          Case{"a folder holding the home folder", outer.path()},
                          Case{"a link to the home folder", outer.filePath("link-to-home")}}) {
        SCOPED_TRACE(c.name);
        // Setting such a path isn't reported here; the effect is that listing gives nothing,
        // remove() returns false and subfolder() gives an empty path.
        AppCachesFolder::setPath(c.folder);
        EXPECT_TRUE(AppCachesFolder::entries().isEmpty());
        EXPECT_FALSE(AppCachesFolder::remove("precious"));
        // Matters for the outer folder, where home is a direct child and so a well-formed name.
        EXPECT_FALSE(AppCachesFolder::remove("home"));
        EXPECT_TRUE(AppCachesFolder::subfolder("images").isEmpty());
    }

    for (const QString &folder : {home, cacheRoot})
        EXPECT_TRUE(QFileInfo::exists(folder + "/precious")) << folder.toStdString();
}

}  // namespace
