#include "platform/views/ImageCache.h"

#include "platform/net/NetworkAccess.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

namespace {

constexpr int kTimeoutMs = 20000;
// The memory kept, in bytes of decoded pictures.
constexpr qsizetype kMemoryBytes = 64 * 1024 * 1024;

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
    if (reply->error() == QNetworkReply::NoError)
        image = QImage::fromData(reply->readAll());
    if (!image.isNull())
        m_memory.insert(url, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
    const std::vector<Waiter> waiters = m_downloads.take(url).waiters;
    for (const Waiter &waiter : waiters)
        if (waiter.context && waiter.completion)
            waiter.completion(image);
}
