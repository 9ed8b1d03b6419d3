/*
 * Names the media files of messages in the cache folder and moves their bytes between disk and the
 * network. `keep` asks `path` for its target, while `download` and `upload` work on whatever path
 * the caller hands in. Both transfers check the address and open the file first, and a refusal
 * there calls `done` before the function returns; otherwise `done` runs from the transfer's
 * finished event. Files are written through QSaveFile, so a target changes only at a successful
 * commit.
 */
#include "platform/outside/CustomerServiceFiles.h"

#include "platform/core/AppCachesFolder.h"
#include "platform/net/NetworkEngineModule.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <memory>

namespace CustomerServiceFiles {

namespace {

constexpr int transferTimeoutMs = 60000;

}  // namespace

// Empty when there is no folder or no id, which callers must check before opening. Id "a/b" with
// kind "thumbnail" gives the name "a%2Fb.thumbnail".
QString path(const QString &messageId, const QString &kind)
{
    const QString folder = AppCachesFolder::subfolder(QStringLiteral("customer-service"));
    if (folder.isEmpty() || messageId.isEmpty())
        return {};
    // Percent-escaping leaves no separator in the name; "." and ".." gain the kind.
    return QDir(folder).filePath(QString::fromLatin1(QUrl::toPercentEncoding(messageId)) + QLatin1Char('.') + kind);
}

QString keep(const QString &messageId, const QByteArray &data)
{
    const QString target = path(messageId, QStringLiteral("attachment"));
    QSaveFile file(target);
    // The order matters: an empty target stops the chain before anything is opened, and a short
    // write stops it before the commit, so an earlier attachment stays as it was.
    if (target.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return {};
    return target;
}

bool isFetchable(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

void download(const QUrl &url, const QString &target, qint64 maxBytes, QObject &context, Done done)
{
    if (!isFetchable(url))
        return done(QStringLiteral("only http and https addresses are fetched"));
    // Shared, because the event handlers outlive this call and std::function needs copyable
    // captures. Dropped without a commit, the QSaveFile discards what it wrote.
    auto file = std::make_shared<QSaveFile>(target);
    if (target.isEmpty() || !file->open(QIODevice::WriteOnly))
        return done(QStringLiteral("the file cannot be written"));
    HttpExchange exchange;
    exchange.url = url;
    exchange.timeoutMs = transferTimeoutMs;
    // Whatever the reply says of its length, the bytes that come are counted.
    auto received = std::make_shared<qint64>(0);
    const auto take = [file, received, maxBytes](HttpTransfer &transfer) {
        const QByteArray chunk = transfer.readAll();
        *received += chunk.size();
        // Checked before the write, so the chunk that passes the limit never reaches the file.
        if (*received > maxBytes)
            return transfer.abort();
        file->write(chunk);
    };
    HttpTransferEvents events;
    events.readyRead = take;
    events.finished = [file, received, maxBytes, take, done](HttpTransfer &transfer) {
        const bool failed = !transfer.errorName().isEmpty();
        // Picks up bytes still unread at the end, which can themselves pass the limit: with
        // `maxBytes` 10, 8 counted and 3 left make 11. Hence the size test comes after this.
        if (*received <= maxBytes && !failed)
            take(transfer);
        // Goes before the failure test, so a transfer aborted for its size is reported as too
        // large and not with the abort's own error.
        if (*received > maxBytes)
            return done(QStringLiteral("the file is larger than %1 bytes").arg(maxBytes));
        if (failed)
            return done(transfer.errorString());
        // The commit also fails if an earlier write did, which is why `take` need not check its
        // writes.
        done(file->commit() ? QString() : QStringLiteral("the file cannot be written"));
    };
    // A reply whose taker has gone is not read on into memory.
    NetworkEngineModule::engine().send(exchange, context, std::move(events));
}

void upload(const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &headers, const QString &path,
            const QByteArray &contentType, QObject &context, Done done)
{
    if (!isFetchable(url))
        return done(QStringLiteral("only http and https addresses take uploads"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return done(QStringLiteral("the file cannot be read"));
    HttpExchange exchange;
    exchange.url = url;
    exchange.verb = "PUT";
    exchange.timeoutMs = transferTimeoutMs;
    exchange.headers = {{"Content-Type", contentType}};
    exchange.headers += headers;
    // The whole file is held in memory as the request body.
    exchange.body = file.readAll();
    HttpTransferEvents events;
    events.finished = [done](HttpTransfer &transfer) {
        done(transfer.errorName().isEmpty() ? QString() : transfer.errorString());
    };
    NetworkEngineModule::engine().send(exchange, context, std::move(events));
}

}  // namespace CustomerServiceFiles
