#include "platform/outside/CustomerServiceFiles.h"

#include "platform/core/AppCachesFolder.h"
#include "platform/net/NetworkAccess.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>

#include <memory>

namespace CustomerServiceFiles {

namespace {

constexpr int transferTimeoutMs = 60000;

void finish(QNetworkReply *reply, QObject *context, const std::function<QString()> &complete, const Done &done)
{
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, complete, done] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            return done(reply->errorString());
        done(complete());
    });
}

}  // namespace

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
    if (target.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return {};
    return target;
}

bool isFetchable(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

void download(const QUrl &url, const QString &target, qint64 maxBytes, QObject *context, Done done)
{
    if (!isFetchable(url))
        return done(QStringLiteral("only http and https addresses are fetched"));
    auto file = std::make_shared<QSaveFile>(target);
    if (target.isEmpty() || !file->open(QIODevice::WriteOnly))
        return done(QStringLiteral("the file cannot be written"));
    QNetworkRequest request(url);
    request.setTransferTimeout(transferTimeoutMs);
    QNetworkReply *reply = NetworkAccess::forThisThread().get(request);
    // Whatever the reply says of its length, the bytes that come are counted.
    auto received = std::make_shared<qint64>(0);
    const auto take = [reply, file, received, maxBytes] {
        const QByteArray chunk = reply->readAll();
        *received += chunk.size();
        if (*received > maxBytes)
            return reply->abort();
        file->write(chunk);
    };
    // A reply whose taker has gone is not read on into memory.
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    if (context)
        QObject::connect(context, &QObject::destroyed, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::readyRead, context, take);
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, file, received, maxBytes, take, done] {
        if (*received <= maxBytes && reply->error() == QNetworkReply::NoError)
            take();
        if (*received > maxBytes)
            return done(QStringLiteral("the file is larger than %1 bytes").arg(maxBytes));
        if (reply->error() != QNetworkReply::NoError)
            return done(reply->errorString());
        done(file->commit() ? QString() : QStringLiteral("the file cannot be written"));
    });
}

void upload(const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &headers, const QString &path,
            const QByteArray &contentType, QObject *context, Done done)
{
    if (!isFetchable(url))
        return done(QStringLiteral("only http and https addresses take uploads"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return done(QStringLiteral("the file cannot be read"));
    QNetworkRequest request(url);
    request.setTransferTimeout(transferTimeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply *reply = NetworkAccess::forThisThread().put(request, file.readAll());
    finish(reply, context, [] { return QString(); }, done);
}

}  // namespace CustomerServiceFiles
