#pragma once
#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QUrl>
#include <functional>
#include <vector>

class HttpTransfer;

// Downloaded pictures, kept in the app's caches folder ("images") as they
// came, and in memory as read for the size they are shown at, so a later
// cache object, and a later run, shows them with no request. Pictures are
// read on a worker, never on the main thread, straight to the size asked for
// (PictureDecoding). Downloads share the network's open connections; those
// under way when the cache goes end with it.
// Asking for a picture that is already on its way waits for the same read
// or download. A failed download (an error, a time-out after 20 s, or data
// that is not a picture) is not kept, so a later ask tries again; so is a
// kept file that is no longer a picture. Main thread only.
class ImageCache : public QObject {
    Q_OBJECT
public:
    // The image, or a null image when the download failed.
    using Completion = std::function<void(const QImage &image)>;

    static ImageCache &shared();
    explicit ImageCache(QObject *parent = nullptr);

    // Calls `completion` with the picture at `url` read to cover `shown`
    // pixels (the whole picture for an empty size): at once for a copy kept
    // in memory, else once it has been read from disk or downloaded; not at
    // all when `context` is destroyed first.
    void load(const QUrl &url, QObject *context, Completion completion, const QSize &shown = {});
    // The largest copy of the picture at `url` kept in memory, or a null image.
    QImage cached(const QUrl &url) const;
    void clearMemory();
    // Pictures on their way: being downloaded or read.
    int pendingCount() const { return int(m_waiting.size()); }

private:
    struct Key {
        QUrl url;
        QSize shown;
        bool operator==(const Key &other) const { return url == other.url && shown == other.shown; }
    };
    friend size_t qHash(const Key &key, size_t seed) { return qHashMulti(seed, key.url, key.shown.width(), key.shown.height()); }
    struct Waiter {
        QPointer<QObject> context;
        Completion completion;
    };
    // A download, then the read of what came: the sizes waiting for it.
    struct Download {
        QList<QSize> shown;
    };

    void readKept(const Key &key);
    void fetch(const Key &key);
    void finished(HttpTransfer &transfer, const QUrl &url);
    void answer(const Key &key, const QImage &image);

    QCache<Key, QImage> m_memory;
    QHash<Key, std::vector<Waiter>> m_waiting;
    QHash<QUrl, Download> m_downloads;
};
