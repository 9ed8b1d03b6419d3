#include "platform/outside/PictureThumbnails.h"

#include "platform/core/Dispatch.h"
#include "platform/outside/CustomerServiceFiles.h"

#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

namespace {

constexpr int kMemoryKilobytes = 32 * 1024;

// Memory and disk keep a thumbnail by its message; one without an id by its sources.
QString keyOf(const QString &messageId, const QStringList &sources)
{
    return messageId.isEmpty() ? sources.join(QLatin1Char('\n')) : messageId;
}

// The picture at `path`, decoded straight to thumbnail size where its format
// can (a JPEG decodes at a fraction of its size); never made larger.
QImage scaledDown(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (size.isValid() && qMin(size.width(), size.height()) > PictureThumbnails::side) {
        size.scale(PictureThumbnails::side, PictureThumbnails::side, Qt::KeepAspectRatioByExpanding);
        reader.setScaledSize(size);
    }
    return reader.read();
}

// On a worker: the kept thumbnail, else one made from the first source that
// is a picture and kept.
QImage readOrMake(const QString &file, const QStringList &sources)
{
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        const QImage kept(file);
        if (!kept.isNull())
            return kept;
    }
    for (const QString &source : sources) {
        if (source.isEmpty() || source == file)
            continue;
        const QImage thumbnail = scaledDown(source);
        if (thumbnail.isNull())
            continue;
        QSaveFile out(file);
        if (!file.isEmpty() && out.open(QIODevice::WriteOnly) && thumbnail.save(&out, "PNG"))
            out.commit();
        return thumbnail;
    }
    return {};
}

}  // namespace

PictureThumbnails &PictureThumbnails::shared()
{
    static PictureThumbnails thumbnails;
    return thumbnails;
}

PictureThumbnails::PictureThumbnails() : m_memory(kMemoryKilobytes) {}

QString PictureThumbnails::fileOf(const QString &messageId)
{
    return CustomerServiceFiles::path(messageId, QStringLiteral("preview"));
}

QImage PictureThumbnails::cached(const QString &messageId) const
{
    const QImage *image = m_memory.object(messageId);
    return image ? *image : QImage();
}

void PictureThumbnails::load(const QString &messageId, const QStringList &sources, QObject *context,
                             Completion completion)
{
    const QString key = keyOf(messageId, sources);
    if (const QImage *image = m_memory.object(key)) {
        if (context && completion)
            completion(*image);
        return;
    }
    if (m_failed.value(key) == sources && !sources.isEmpty()) {
        if (context && completion)
            completion({});
        return;
    }
    // Work from other sources (a file downloaded since) is work of its own.
    std::vector<Waiter> &waiters = m_making[{key, sources}];
    waiters.push_back({context, std::move(completion)});
    if (waiters.size() > 1)
        return;
    const QString file = messageId.isEmpty() ? QString() : fileOf(messageId);
    dispatch::globalAsync([key, file, sources] {
        const QImage thumbnail = readOrMake(file, sources);
        dispatch::mainAsync([key, sources, thumbnail] { shared().made(key, sources, thumbnail); });
    });
}

void PictureThumbnails::made(const QString &key, const QStringList &sources, const QImage &thumbnail)
{
    QImage shown = thumbnail;
    if (!thumbnail.isNull()) {
        m_failed.remove(key);
        m_memory.insert(key, new QImage(thumbnail), qMax<qsizetype>(1, thumbnail.sizeInBytes() / 1024));
    } else if (const QImage *madeMeanwhile = m_memory.object(key)) {
        // Work from newer sources made it first.
        shown = *madeMeanwhile;
    } else {
        m_failed.insert(key, sources);
    }
    for (const Waiter &waiter : m_making.take({key, sources})) {
        if (waiter.context && waiter.completion)
            waiter.completion(shown);
    }
}

void PictureThumbnails::prepare(const QString &messageId, const QString &source)
{
    dispatch::mainAsync([messageId, source] { shared().load(messageId, {source}, nullptr, {}); });
}

void PictureThumbnails::clearMemory()
{
    m_memory.clear();
    m_failed.clear();
}
