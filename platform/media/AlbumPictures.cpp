/*
 * Lists the album's files once, then decodes a thumbnail on a worker when it is first asked for.
 * No entry is added, removed or moved after the constructor, so an index still names the same file
 * when its result arrives.
 */
#include "platform/media/AlbumPictures.h"

#include "platform/core/Dispatch.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/views/PictureDecoding.h"

#include <QDir>
#include <QImageReader>

AlbumPictures::AlbumPictures()
{
    // Hidden files are pictures still being written.
    const QFileInfoList files = QDir(PhotoAlbum::folder()).entryInfoList(QDir::Files, QDir::Time);
    for (const QFileInfo &file : files)
        m_entries.append({file.absoluteFilePath(), {}, State::Unread});
}

void AlbumPictures::readThumbnail(int index, const QSize &size, QObject *context, std::function<void(int)> done)
{
    Entry &entry = m_entries[index];
    if (entry.state != State::Unread)
        return;
    // Set before the work is handed over: a second request for this index returns at once, and its
    // `done` is not called.
    entry.state = State::Reading;
    dispatch::globalAsync(
        context,
        [path = entry.path, size] {
            // The worker has its own copies of path and size and touches no entry.
            QImageReader reader(path);
            reader.setAutoTransform(true);
            return PictureDecoding::read(reader, size);
        },
        [this, index, done = std::move(done)](const QImage &thumbnail) {
            Entry &read = m_entries[index];
            read.thumbnail = thumbnail;
            read.state = thumbnail.isNull() ? State::Broken : State::Read;
            if (done)
                done(index);
        });
}
