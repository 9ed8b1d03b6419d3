#include "platform/views/ImageCache.h"

#include "platform/core/AppCachesFolder.h"
#include "platform/net/NetworkAccess.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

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

// The kept picture, or a null image; a file that is not a picture goes.
QImage readFromDisk(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const QImage image = QImage::fromData(file.readAll());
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

ImageCache::~ImageCache()
{
    // Downloads still under way end here and answer nobody.
    for (const Download &download : std::as_const(m_downloads)) {
        if (!download.reply)
            continue;
        download.reply->disconnect(this);
        download.reply->abort();
        download.reply->deleteLater();
    }
}

QImage ImageCache::cached(const QUrl &url) const
{
    const QImage *image = m_memory.object(url);
    return image ? *image : QImage();
}

void ImageCache::clearMemory() { m_memory.clear(); }

void ImageCache::remember(const QUrl &url, const QImage &image)
{
    m_memory.insert(url, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
}

void ImageCache::load(const QUrl &url, QObject *context, Completion completion)
{
    if (!url.isValid() || url.isEmpty()) {
        if (completion)
            completion({});
        return;
    }
    if (const QImage *image = m_memory.object(url)) {
        if (completion)
            completion(*image);
        return;
    }
    if (const QImage kept = readFromDisk(diskPath(url)); !kept.isNull()) {
        remember(url, kept);
        if (completion)
            completion(kept);
        return;
    }
    Download &download = m_downloads[url];
    download.waiters.push_back({context, std::move(completion)});
    if (download.reply)
        return;
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply *reply = NetworkAccess::forThisThread().get(request);
    download.reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] { finished(reply, url); });
}

void ImageCache::finished(QNetworkReply *reply, const QUrl &url)
{
    reply->deleteLater();
    QImage image;
    if (reply->error() == QNetworkReply::NoError) {
        const QByteArray bytes = reply->readAll();
        image = QImage::fromData(bytes);
        if (!image.isNull()) {
            remember(url, image);
            writeToDisk(diskPath(url), bytes);
        }
    }
    const std::vector<Waiter> waiters = m_downloads.take(url).waiters;
    for (const Waiter &waiter : waiters)
        if (waiter.context && waiter.completion)
            waiter.completion(image);
}
