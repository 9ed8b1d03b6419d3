#include "tests/platform/media/PicturesFolder.h"

#include "platform/media/PhotoAlbum.h"

#include <QFile>

PicturesFolder::PicturesFolder() : PicturesFolder(QString()) {}

PicturesFolder::PicturesFolder(const QString &pictures)
    : m_pictures(pictures.isEmpty() ? m_folder.path() : pictures)
{
    // The environment is given back after each case.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    QFile dirs(m_config.filePath(QStringLiteral("user-dirs.dirs")));
    dirs.open(QIODevice::WriteOnly);
    dirs.write("XDG_PICTURES_DIR=\"" + QFile::encodeName(m_pictures) + "\"\n");
}

QString PicturesFolder::album() const { return PhotoAlbum::folder(); }
