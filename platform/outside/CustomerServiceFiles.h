#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

// The customer-service client's media files: they live in a folder of the
// client's own, under names the client makes from the message id and the
// kind of file, never from anything else a message carries. Transfers go
// over http and https only, on the calling thread's network manager.
namespace CustomerServiceFiles {

using Done = std::function<void(const QString &error)>;  // a null text on success

// "attachment" or "thumbnail": the kinds of file a message has.
QString path(const QString &messageId, const QString &kind);
// Writes `data` as the message's attachment; its path, empty when it cannot.
QString keep(const QString &messageId, const QByteArray &data);
bool isFetchable(const QUrl &url);

// Fetches `url` into `path`, which appears only once complete. A file of
// more than `maxBytes` is cut off as soon as it passes them and not kept.
// The transfers end, with no answer, when `context` goes first.
void download(const QUrl &url, const QString &path, qint64 maxBytes, QObject &context, Done done);
// Puts the file at `path` to `url` with `headers`, as an upload slot asks.
void upload(const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &headers, const QString &path,
            const QByteArray &contentType, QObject &context, Done done);

}  // namespace CustomerServiceFiles
