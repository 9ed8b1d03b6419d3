/*
 * Saves a picture in three steps: save() chooses the writer, runs it on a worker and hands its
 * error text to the main thread. The album's own writer fills a temporary file in the album folder
 * and then renames it to a time-stamped name that is still free, so a half-written picture never
 * carries a final name. An empty error text means success all the way through.
 */
#include "platform/media/PhotoAlbum.h"

#include "platform/core/Clock.h"
#include "platform/core/Dispatch.h"

#include <QDir>
#include <QImageWriter>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace {

// Names taken in the same second get a number.
constexpr int kNamesPerSecond = 1000;

// Taken makes the caller try another name, while Failed ends the search.
enum class Placed { Done, Taken, Failed };

// Gives `from` the name `to` unless something, even a dangling link, has it.
Placed placeWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    // The kernel checks and renames in one step, so two programs saving at once cannot both get
    // the same name, as they could with a separate test for existence.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return Placed::Done;
    if (errno == EEXIST)
        return Placed::Taken;
    if (errno != EINVAL && errno != ENOSYS)
        return Placed::Failed;
    // A file system without that rename: a hard link never replaces either.
    if (::link(source.constData(), target.constData()) != 0)
        return errno == EEXIST ? Placed::Taken : Placed::Failed;
    ::unlink(source.constData());
    return Placed::Done;
}

PhotoAlbum::Writer &replacedWriter()
{
    static PhotoAlbum::Writer writer;
    return writer;
}

QString writeIntoAlbum(const QImage &image)
{
    if (image.isNull())
        return QStringLiteral("there is no picture to save");
    const QString folder = PhotoAlbum::folder();
    if (!QDir().mkpath(folder))
        return QStringLiteral("the album folder %1 cannot be made").arg(folder);
    // Made in the album folder itself, since neither a rename nor a hard link can cross file
    // systems. Until setAutoRemove(false) below, leaving this function deletes the file.
    QTemporaryFile file(folder + QStringLiteral("/.saving-XXXXXX.png"));
    if (!file.open())
        return QStringLiteral("the album cannot be written: %1").arg(file.errorString());
    QImageWriter writer(&file, "png");
    // The flush makes a write error show up here, before the file gets its final name.
    if (!writer.write(image) || !file.flush())
        return QStringLiteral("the picture cannot be written: %1").arg(writer.errorString());
    // Readable by the other programs that show pictures.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    file.close();
    const QString stamp = Clock::now().toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The first picture of a second gets the bare stamp, the next ones "-1", "-2" and so on up to
    // "-999"; when all of these are taken, the save fails.
    for (int n = 0; n < kNamesPerSecond; ++n) {
        const QString suffix = n == 0 ? QString() : QStringLiteral("-%1").arg(n);
        switch (placeWithoutReplacing(file.fileName(), QStringLiteral("%1/IMG-%2%3.png").arg(folder, stamp, suffix))) {
        case Placed::Done:
            file.setAutoRemove(false);
            return {};
        case Placed::Taken:
            continue;
        case Placed::Failed:
            return QStringLiteral("the picture cannot be named: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
    return QStringLiteral("no free name in the album for %1").arg(stamp);
}

}  // namespace

namespace PhotoAlbum {

QString folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + QStringLiteral("/Tavoran");
}

void save(const QImage &image, QObject *context, Completion completion)
{
    // Copied before the worker starts, so the worker does not touch the shared replacement and a
    // later setWriter() leaves this save alone.
    const Writer writer = replacedWriter() ? replacedWriter() : Writer(writeIntoAlbum);
    dispatch::globalAsync([image, writer, context = QPointer<QObject>(context), completion = std::move(completion)] {
        const QString error = writer(image);
        if (!error.isEmpty())
            qWarning("the picture was not saved: %s", qPrintable(error));
        dispatch::mainAsync(context, [completion, error] {
            if (completion)
                completion(error);
        });
    });
}

void setWriter(Writer writer) { replacedWriter() = std::move(writer); }

}  // namespace PhotoAlbum
