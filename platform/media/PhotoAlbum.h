#pragma once
#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

// The member's photo album: on the desktop the folder "Tavoran" in the
// user's pictures folder.
namespace PhotoAlbum {

// An empty error: the picture was saved.
using Completion = std::function<void(const QString &error)>;
// Writes a picture into the album and gives an error, or nothing when saved.
// Runs on a worker thread.
using Writer = std::function<QString(const QImage &image)>;

QString folder();
// Writes `image` as PNG into the album on a worker thread, under a name that
// no file has yet; the file appears whole or not at all. `completion` runs
// on the main thread, unless `context` is destroyed first. Main thread.
void save(const QImage &image, QObject *context, Completion completion);
// Replaces the writer (tests record or refuse the pictures); an empty
// function restores the album's own.
void setWriter(Writer writer);

}  // namespace PhotoAlbum
