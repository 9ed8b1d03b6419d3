/*
 * Finds the caches folder, measures its entries and clears them one at a time. The listing, making
 * and removing calls all get the folder from one check, which asks for the current path afresh, so
 * a new override counts from the next call. Sizes and removals then walk the tree by lstat, so a
 * link is handled as an entry of its own and never entered. The mutex guards only the override,
 * not the work on disk.
 */
#include "platform/core/AppCachesFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QStandardPaths>
#include <QStringList>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcCaches, "tavoran.core.caches")

namespace {

QMutex cachesMutex;
QString cachesOverride;

// The canonical path is empty for something that does not exist, so a folder not made yet is
// compared by its cleaned absolute path.
QString resolved(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// The slash keeps siblings apart: "/a/b" holds "/a/b/c" but not "/a/bc". The root already ends in
// one, and a second would match nothing.
bool holds(const QString &folder, const QString &inner)
{
    return inner == folder || inner.startsWith(folder.endsWith('/') ? folder : folder + '/');
}

// The folder's path when it may be listed and cleared.
std::optional<QString> usableFolder()
{
    const QString folder = AppCachesFolder::path();
    if (folder.isEmpty()) {
        qCWarning(lcCaches) << "no caches folder";
        return std::nullopt;
    }
    // A link would have its target emptied, wherever it points.
    if (QFileInfo(QDir::cleanPath(folder)).isSymLink()) {
        qCWarning(lcCaches) << "refused as the caches folder, a link:" << folder;
        return std::nullopt;
    }
    const QString real = resolved(folder);
    for (const QString &kept : {QDir::homePath(), QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)}) {
        // With home at "/home/u", "/home" is refused and "/home/u/.cache/app" passes. Home is
        // compared both resolved and as spelled, since a link on its way can put the two in
        // different folders.
        if (!kept.isEmpty() && (holds(real, resolved(kept)) || holds(real, QDir::cleanPath(kept)))) {
            qCWarning(lcCaches) << "refused as the caches folder:" << folder;
            return std::nullopt;
        }
    }
    return folder;
}

std::optional<struct stat> entryStatus(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

// The sizes of `path` and, when it is a folder (not a link to one), of what it holds.
qint64 treeSize(const QString &path, const struct stat &status)
{
    if (!S_ISDIR(status.st_mode))
        return qint64(status.st_size);
    qint64 total = 0;
    const QDir folder(path);
    // System brings in broken links, sockets and pipes, which a plain listing leaves out.
    for (const QString &name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // A folder's own size is not added: files of 100 and 20 bytes give 120. An entry that
        // cannot be read adds nothing.
        const QString inner = folder.filePath(name);
        if (const std::optional<struct stat> innerStatus = entryStatus(inner))
            total += treeSize(inner, *innerStatus);
    }
    return total;
}

// Removes `path` and, when it is a folder (not a link to one), what it holds.
bool removeTree(const QString &path)
{
    const std::optional<struct stat> status = entryStatus(path);
    if (!status)
        return false;
    const QByteArray native = QFile::encodeName(path);
    if (!S_ISDIR(status->st_mode))
        return ::unlink(native.constData()) == 0;
    bool removedAll = true;
    const QDir folder(path);
    for (const QString &name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        removedAll = removeTree(folder.filePath(name)) && removedAll;
    // rmdir takes only an empty folder, so it comes after the contents.
    return ::rmdir(native.constData()) == 0 && removedAll;
}

}  // namespace

namespace AppCachesFolder {

QString path()
{
    QMutexLocker lock(&cachesMutex);
    if (!cachesOverride.isEmpty())
        return cachesOverride;
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

void setPath(const QString &folder)
{
    QMutexLocker lock(&cachesMutex);
    cachesOverride = folder;
}

QString subfolder(const QString &name)
{
    const std::optional<QString> folder = usableFolder();
    if (!folder)
        return {};
    const QString sub = QDir(*folder).filePath(name);
    if (!QFileInfo(sub).isDir()) {
        // mkpath makes the caches folder too when it is missing, so both get the owner-only mode.
        if (!QDir().mkpath(sub))
            return {};
        const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        QFile::setPermissions(*folder, ownerOnly);
        QFile::setPermissions(sub, ownerOnly);
    }
    return sub;
}

QList<Entry> entries()
{
    const std::optional<QString> folder = usableFolder();
    if (!folder)
        return {};
    QList<Entry> listed;
    const QDir dir(*folder);
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                             QDir::Name)) {
        const QString path = dir.filePath(name);
        const std::optional<struct stat> status = entryStatus(path);
        if (!status) {
            // An entry gone since the listing, or unreadable, is still named, with zero sizes.
            listed.append({name, 0, 0});
            continue;
        }
        listed.append({name, qint64(status->st_size), treeSize(path, *status)});
    }
    return listed;
}

bool remove(const QString &name)
{
    // Only a direct child may be named: "..", or "a/b", would lead to another level.
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/'))
        return false;
    const std::optional<QString> folder = usableFolder();
    return folder && removeTree(QDir(*folder).filePath(name));
}

}  // namespace AppCachesFolder
