#pragma once
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <functional>

class QObject;

// The files of the photo album, newest first, as a picker shows them, and
// their thumbnails, read on a worker.
class AlbumPictures {
public:
    // Reads the album's folder now.
    AlbumPictures();

    int count() const { return int(m_entries.size()); }
    QString path(int index) const { return m_entries.at(index).path; }
    // The thumbnail once read; a null image before, and for a file that is
    // not a picture or cannot be read.
    QImage thumbnail(int index) const { return m_entries.at(index).thumbnail; }
    // True once a read found no picture in the file.
    bool isBroken(int index) const { return m_entries.at(index).state == State::Broken; }
    // Reads the thumbnail of `index` on a worker, made small enough to fill
    // `size`, then calls `done` with the index on the main thread unless
    // `context`, which keeps this list, has gone. Once for each file.
    void readThumbnail(int index, const QSize &size, QObject *context, std::function<void(int index)> done);

private:
    enum class State { Unread, Reading, Read, Broken };
    struct Entry {
        QString path;
        QImage thumbnail;
        State state = State::Unread;
    };
    QList<Entry> m_entries;
};
