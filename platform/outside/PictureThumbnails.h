#pragma once
#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Small copies of the pictures of service messages, for their rows: each is
// made once on a worker from the first of its sources that is a picture,
// scaled down until its shorter side is `side` pixels, and kept in memory and
// in the client's files under the message id, so a later row, and a later
// run, shows it without decoding the picture again. Main thread.
class PictureThumbnails {
public:
    // Twice the side of a picture row, for a sharp picture on a 2x screen.
    static constexpr int side = 240;
    // The thumbnail, or a null image when no source is a picture.
    using Completion = std::function<void(const QImage &thumbnail)>;

    static PictureThumbnails &shared();

    // The client's file of the message's thumbnail, made or not; empty without an id.
    static QString fileOf(const QString &messageId);
    // The thumbnail when memory has it, else a null image.
    QImage cached(const QString &messageId) const;
    // Calls `completion` with the thumbnail: at once when memory has it, else
    // once a worker has read the kept file or made it from `sources` (paths
    // tried in order); never when `context` is null or gone. Asking again
    // with the same sources while it is being made waits for the same work;
    // with others, for work of its own. Sources that gave no picture are not
    // tried again until they change.
    void load(const QString &messageId, const QStringList &sources, QObject *context, Completion completion);
    // Starts making the thumbnail now, as for a picture just sent. Any thread.
    static void prepare(const QString &messageId, const QString &source);
    void clearMemory();

private:
    PictureThumbnails();
    void made(const QString &key, const QStringList &sources, const QImage &thumbnail);

    struct Waiter {
        QPointer<QObject> context;
        Completion completion;
    };
    QCache<QString, QImage> m_memory;
    QHash<std::pair<QString, QStringList>, std::vector<Waiter>> m_making;  // by key and sources
    QHash<QString, QStringList> m_failed;  // the sources that gave no picture
};
