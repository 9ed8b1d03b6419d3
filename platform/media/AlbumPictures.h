#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// The files of the photo album, newest first, as a picker shows them.
class AlbumPictures {
public:
    // Reads the album's folder now.
    AlbumPictures();

    int count() const { return int(m_entries.size()); }
    QString path(int index) const { return m_entries.at(index).path; }
    // The picture made small enough to fill `size`, or a null image when the
    // file is not a picture or cannot be read (kept after the first try).
    QImage thumbnail(int index, const QSize &size);
    bool isBroken(int index) const { return m_entries.at(index).broken; }

private:
    struct Entry {
        QString path;
        QImage thumbnail;
        bool broken = false;
    };
    QList<Entry> m_entries;
};
