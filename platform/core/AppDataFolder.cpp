#include "platform/core/AppDataFolder.h"

#include <QDir>
#include <QFile>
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
    overridden = folder;
}

QString file(const QString &name)
{
    const QString folder = path();
    QDir dir(folder);
    if (!dir.exists()) {
        dir.mkpath(QStringLiteral("."));
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return dir.filePath(name);
}

bool writeAtomically(const QString &name, const QByteArray &bytes)
{
    QSaveFile out(file(name));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(bytes);
    return out.commit();
}

}  // namespace AppDataFolder
