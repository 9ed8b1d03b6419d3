#include "platform/media/AlbumPictures.h"

#include "platform/media/PhotoAlbum.h"

#include <QDir>
#include <QImageReader>

AlbumPictures::AlbumPictures()
{
    // Hidden files are pictures still being written.
    const QFileInfoList files = QDir(PhotoAlbum::folder()).entryInfoList(QDir::Files, QDir::Time);
    for (const QFileInfo &file : files)
        m_entries.append({file.absoluteFilePath(), {}, false});
}

QImage AlbumPictures::thumbnail(int index, const QSize &size)
{
    Entry &entry = m_entries[index];
    if (!entry.thumbnail.isNull() || entry.broken)
        return entry.thumbnail;
    QImageReader reader(entry.path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid())
        reader.setScaledSize(full.scaled(size, Qt::KeepAspectRatioByExpanding));
    entry.thumbnail = reader.read();
    entry.broken = entry.thumbnail.isNull();
    return entry.thumbnail;
}
