#pragma once
#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <vector>

class QNetworkReply;

// Downloaded pictures, kept by URL in memory and in the app's caches folder
// ("images"), so a later cache object, and a later run, shows them with no
// request. Downloads go through the main thread's network manager. Asking for
// a URL that is already on its way waits for the same download. A failed
// download (an error, a time-out after 20 s, or data that is not a picture) is
// not kept, so a later ask tries again; so is a kept file that is no longer a
// picture. Main thread only.
class ImageCache : public QObject {
    Q_OBJECT
public:
    // The image, or a null image when the download failed.
    using Completion = std::function<void(const QImage &image)>;

    static ImageCache &shared();
    explicit ImageCache(QObject *parent = nullptr);

    // Calls `completion` at once for a picture kept in memory or on disk, else
    // when its download ends; not at all when `context` is destroyed first.
    void load(const QUrl &url, QObject *context, Completion completion);
    QImage cached(const QUrl &url) const;
    void clearMemory();
    // Downloads under way.
    int pendingCount() const { return int(m_downloads.size()); }

    ~ImageCache() override;

private:
    void remember(const QUrl &url, const QImage &image);
    void finished(QNetworkReply *reply, const QUrl &url);

    struct Waiter {
        QPointer<QObject> context;
        Completion completion;
    };
    struct Download {
        QPointer<QNetworkReply> reply;
        std::vector<Waiter> waiters;
    };
    QCache<QUrl, QImage> m_memory;
    QHash<QUrl, Download> m_downloads;
};
