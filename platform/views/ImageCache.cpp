#include "platform/views/ImageCache.h"

#include "platform/core/AppCachesFolder.h"
#include "platform/core/Dispatch.h"
#include "platform/net/NetworkEngineModule.h"
#include "platform/views/PictureDecoding.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QSaveFile>

#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcImageCache, "tavoran.views.imagecache")

namespace {

constexpr int kTimeoutMs = 20000;
// The memory kept, in bytes of decoded pictures.
constexpr qsizetype kMemoryBytes = 64 * 1024 * 1024;

// Where the picture of `url` is kept on disk: a hash of the address names the
// file, so no part of the address ever becomes a path. Empty without a folder.
QString diskPath(const QUrl &url)
{
    const QString folder = AppCachesFolder::subfolder(QStringLiteral("images"));
    if (folder.isEmpty())
        return {};
    const QByteArray hash = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha256).toHex();
    return QDir(folder).filePath(QString::fromLatin1(hash));
}

// The kept picture read for `shown`, or a null image; a kept file that is not
// a picture goes. On a worker.
QImage readKeptFile(const QString &path, const QSize &shown)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&file);
    const QImage image = PictureDecoding::read(reader, shown);
    file.close();
    if (image.isNull()) {
        qCWarning(lcImageCache) << "a kept picture could not be read and is fetched again";
        file.remove();
    }
    return image;
}

void writeToDisk(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        return;
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        out.write(bytes);
        if (out.commit())
            return;
    }
    qCWarning(lcImageCache) << "a downloaded picture could not be kept:" << out.errorString();
}

// The downloaded picture read for each of `sizes`, kept on disk when it is
// one. On a worker.
QList<QImage> readDownloaded(const QByteArray &bytes, const QList<QSize> &sizes, const QString &path)
{
    QList<QImage> images;
    for (const QSize &shown : sizes)
        images.append(PictureDecoding::readData(bytes, shown));
    if (std::any_of(images.cbegin(), images.cend(), [](const QImage &image) { return !image.isNull(); }))
        writeToDisk(path, bytes);
    return images;
}

}  // namespace

ImageCache &ImageCache::shared()
{
    // It goes with the application: a network manager left running keeps a
    // thread of its own alive while the process ends.
    static QPointer<ImageCache> cache;
    if (!cache)
        cache = new ImageCache(QCoreApplication::instance());
    return *cache;
}

ImageCache::ImageCache(QObject *parent) : QObject(parent), m_memory(kMemoryBytes) {}

QImage ImageCache::cached(const QUrl &url) const
{
    const QImage *largest = nullptr;
    for (const Key &key : m_memory.keys()) {
        const QImage *image = m_memory.object(key);
        if (key.url == url && (!largest || image->width() * image->height() > largest->width() * largest->height()))
            largest = image;
    }
    return largest ? *largest : QImage();
}

void ImageCache::clearMemory() { m_memory.clear(); }

void ImageCache::load(const QUrl &url, QObject *context, Completion completion, const QSize &shown)
{
    if (!url.isValid() || url.isEmpty()) {
        if (completion)
            completion({});
        return;
    }
    const Key key{url, shown};
    if (const QImage *image = m_memory.object(key)) {
        if (completion)
            completion(*image);
        return;
    }
    std::vector<Waiter> &waiters = m_waiting[key];
    waiters.push_back({context, std::move(completion)});
    if (waiters.size() == 1)
        readKept(key);
}

void ImageCache::readKept(const Key &key)
{
    dispatch::globalAsync(
        this, [path = diskPath(key.url), shown = key.shown] { return readKeptFile(path, shown); },
        [this, key](const QImage &image) {
            if (image.isNull())
                fetch(key);
            else
                answer(key, image);
        });
}

void ImageCache::fetch(const Key &key)
{
    // One download for every size; sizes that ask while it is read wait too.
    if (const auto underWay = m_downloads.find(key.url); underWay != m_downloads.end()) {
        underWay->shown.append(key.shown);
        return;
    }
    HttpExchange exchange;
    exchange.url = key.url;
    exchange.timeoutMs = kTimeoutMs;
    m_downloads.insert(key.url, {{key.shown}});
    HttpTransferEvents events;
    events.finished = [this, url = key.url](HttpTransfer &transfer) { finished(transfer, url); };
    NetworkEngineModule::engine().send(exchange, *this, std::move(events));
}

void ImageCache::finished(HttpTransfer &transfer, const QUrl &url)
{
    if (!transfer.errorName().isEmpty()) {
        for (const QSize &shown : m_downloads.take(url).shown)
            answer({url, shown}, {});
        return;
    }
    const QList<QSize> sizes = m_downloads.value(url).shown;
    dispatch::globalAsync(
        this, [bytes = transfer.readAll(), sizes, path = diskPath(url)] { return readDownloaded(bytes, sizes, path); },
        [this, url, sizes](const QList<QImage> &images) {
            const bool picture =
                std::any_of(images.cbegin(), images.cend(), [](const QImage &image) { return !image.isNull(); });
            for (const QSize &shown : m_downloads.take(url).shown) {
                const qsizetype read = sizes.indexOf(shown);
                if (read >= 0)
                    answer({url, shown}, images.at(read));
                else if (picture)
                    readKept({url, shown});
                else
                    answer({url, shown}, {});
            }
        });
}

void ImageCache::answer(const Key &key, const QImage &image)
{
    if (!image.isNull())
        m_memory.insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
    const std::vector<Waiter> waiters = m_waiting.take(key);
    for (const Waiter &waiter : waiters)
        if (waiter.context && waiter.completion)
            waiter.completion(image);
}
