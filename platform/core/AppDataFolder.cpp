/*
 * Settles where the app's own files live and writes them there. The override comes first, then the
 * environment variable, then the system's location, decided anew on each call. Writing goes
 * through the file lookup, so the folder exists and has its mode set before the bytes arrive.
 */
#include "platform/core/AppDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
QMutex folderMutex;
QString overridden;
}  // namespace

namespace AppDataFolder {

QString path()
{
    QMutexLocker lock(&folderMutex);
    if (!overridden.isEmpty())
        return overridden;
    const QString env = qEnvironmentVariable("TAVORAN_DATA_DIR");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void setPath(const QString &folder)
{
    QMutexLocker lock(&folderMutex);
    // An empty folder drops the override, and the environment or the default applies again.
    overridden = folder;
}

QString file(const QString &name)
{
    const QString folder = path();
    QDir dir(folder);
    if (!dir.exists())
        dir.mkpath(QStringLiteral("."));
    // Also when the folder was there before, made by someone else or an older build.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions now = QFileInfo(folder).permissions();
    // A folder at 0755 has group and other bits and is set to 0700; one at 0700 is left untouched.
    if ((now & others) || (now & ownerOnly) != ownerOnly)
        QFile::setPermissions(folder, ownerOnly);
    return dir.filePath(name);
}

bool writeAtomically(const QString &name, const QByteArray &bytes)
{
    QSaveFile out(file(name));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // Set on the temporary file before any bytes are in it.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A failed write is remembered by QSaveFile, so commit returns false and the old file stays.
    out.write(bytes);
    return out.commit();
}

}  // namespace AppDataFolder
