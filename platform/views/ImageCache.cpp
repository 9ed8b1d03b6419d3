#include "platform/views/ImageCache.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

constexpr int kTimeoutMs = 20000;
// The memory kept, in bytes of decoded pictures.
constexpr qsizetype kMemoryBytes = 64 * 1024 * 1024;

}  // namespace

ImageCache &ImageCache::shared()
{
    static ImageCache *cache = new ImageCache;
    return *cache;
}

ImageCache::ImageCache() : m_memory(kMemoryBytes) {}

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
    auto waiting = m_waiting.find(url);
    if (waiting != m_waiting.end()) {
        waiting->push_back({context, std::move(completion)});
        return;
    }
    m_waiting[url].push_back({context, std::move(completion)});
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply *reply = m_network.get(request);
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
    const std::vector<Waiter> waiters = m_waiting.take(url);
    for (const Waiter &waiter : waiters)
        if (waiter.context && waiter.completion)
            waiter.completion(image);
}
