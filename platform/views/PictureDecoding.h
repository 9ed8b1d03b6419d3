#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QImageReader;

// Reads pictures at the size they are shown: a big picture is decoded
// straight to a small copy (QImageReader's scaled size), and never past Qt's
// allocation limit, so a photo too big to read whole still reads, smaller.
// Any thread: call it on a worker.
namespace PictureDecoding {

// The size to read a picture of `natural` pixels at: the smallest that covers
// `shown` (with Qt::KeepAspectRatio, that fits in it), keeping its shape,
// never larger than the picture and well within the allocation limit. An empty
// `shown` asks for the whole picture.
QSize sizeFor(const QSize &natural, const QSize &shown, Qt::AspectRatioMode mode);
// The picture of `reader` read at sizeFor; a null image when it is no picture.
QImage read(QImageReader &reader, const QSize &shown = {}, Qt::AspectRatioMode mode = Qt::KeepAspectRatioByExpanding);
QImage readData(const QByteArray &bytes, const QSize &shown = {},
                Qt::AspectRatioMode mode = Qt::KeepAspectRatioByExpanding);
QImage readFile(const QString &path, const QSize &shown = {},
                Qt::AspectRatioMode mode = Qt::KeepAspectRatioByExpanding);

}  // namespace PictureDecoding
