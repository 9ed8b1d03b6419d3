#include "platform/net/HttpSession.h"

#include "platform/core/Dispatch.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/NetworkAccess.h"
#include "platform/net/SendOnceBody.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <deque>
#include <memory>

Q_LOGGING_CATEGORY(lcHttp, "tavoran.net.http")
Q_LOGGING_CATEGORY(lcHttpParse, "tavoran.net.http.parse", QtWarningMsg)

namespace HttpSession {
namespace {

using Start = std::function<QNetworkReply *(QNetworkAccessManager &, const QUrl &)>;
using Completion = std::function<void()>;
// Hands over the completion of a finished reply, now or later (from the main thread).
using Deliver = std::function<void(Completion)>;
using Finish = std::function<void(QNetworkReply *, const Deliver &)>;

void onMainThread(std::function<void()> work)
{
    if (dispatch::isMainThread())
        work();
    else
        dispatch::mainAsync(std::move(work));
}

std::optional<QUrl> requestUrl(const QString &text)
{
    const QUrl url(text);
    if (text.isEmpty() || !url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

bool isCredential(const QByteArray &header)
{
    return header.compare("Authorization", Qt::CaseInsensitive) == 0 ||
           header.compare("Session-Token", Qt::CaseInsensitive) == 0;
}

// Qt keeps a request's headers across the redirects it follows: a request
// carrying credentials follows only those to its own origin.
QNetworkRequest makeRequest(const QUrl &url, const HttpRequestOptions &options)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(options.timeoutMs);
    if (options.ignoreLocalCache)
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    bool credentials = false;
    for (const auto &[name, value] : options.headers) {
        request.setRawHeader(name, value);
        credentials |= isCredential(name);
    }
    if (credentials)
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

int httpStatus(QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// The reason never carries the address: Qt's error strings quote it with its query.
std::optional<HttpFailure> transportFailure(QNetworkReply *reply)
{
    const int status = httpStatus(reply);
    if (status >= 400)
        return HttpFailure{status, QStringLiteral("HTTP status %1").arg(status)};
    if (reply->error() != QNetworkReply::NoError)
        return HttpFailure{status, QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>()
                                                           .valueToKey(reply->error()))};
    return std::nullopt;
}

bool contentTypeAccepted(QNetworkReply *reply, const QStringList &accepted)
{
    const QString mimeType = reply->header(QNetworkRequest::ContentTypeHeader).toString().section(';', 0, 0).trimmed();
    return !mimeType.isEmpty() && accepted.contains(mimeType, Qt::CaseInsensitive);
}

// Any JSON value at the top level, not only objects and arrays.
std::optional<QJsonValue> parseJson(const QByteArray &body)
{
    qCDebug(lcHttpParse) << "parsing" << body.size() << "bytes";
    QJsonParseError error;
    const auto first = std::find_if(body.cbegin(), body.cend(), [](char c) { return !QChar::isSpace(uchar(c)); });
    if (first != body.cend() && (*first == '{' || *first == '[')) {
        const QJsonDocument document = QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError)
            return std::nullopt;
        return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    }
    const QJsonDocument document = QJsonDocument::fromJson('[' + body + ']', &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        return std::nullopt;
    return document.array().first();
}

// A longer reply is parsed on a worker, the main thread meanwhile free.
constexpr qsizetype parsedOnTheMainThreadBytes = 64 << 10;

// Completions run on the main thread in the order their replies finished,
// however long one of them takes to parse: each finished reply takes its
// place, and the completions before it have run when its own does.
struct Place {
    Completion completion;
    bool ready = false;
};

std::deque<std::shared_ptr<Place>> &placesInOrder()
{
    static std::deque<std::shared_ptr<Place>> places;
    return places;
}

std::shared_ptr<Place> takePlace()
{
    placesInOrder().push_back(std::make_shared<Place>());
    return placesInOrder().back();
}

void fillPlace(const std::shared_ptr<Place> &place, Completion completion)
{
    place->completion = std::move(completion);
    place->ready = true;
    std::deque<std::shared_ptr<Place>> &places = placesInOrder();
    while (!places.empty() && places.front()->ready) {
        const std::shared_ptr<Place> head = places.front();
        places.pop_front();
        head->completion();
    }
}

void fail(const Failure &failure, const HttpFailure &reason)
{
    if (failure)
        failure(reason);
}

const char *const oversizeProperty = "tavoranOversize";

// Cuts off a reply that grows past `maxBytes`; it then fails as oversize.
void limitSize(QNetworkReply *reply, qint64 maxBytes)
{
    const auto check = [reply, maxBytes](qint64 received, qint64 total) {
        if (received <= maxBytes && total <= maxBytes && reply->bytesAvailable() <= maxBytes)
            return;
        if (reply->property(oversizeProperty).toBool())
            return;
        reply->setProperty(oversizeProperty, true);
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, check);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [check] { check(0, 0); });
}

// Where it goes and what it may bring back.
struct Delivery {
    bool ownConnection = false;
    qint64 maxReplyBytes = HttpReplyLimit::apiReply;
};

Delivery deliveryOf(const HttpRequestOptions &options, qint64 maxReplyBytes)
{
    return {options.sendOnce, maxReplyBytes};
}

// GET and POST as the options ask: a request sent once carries a body that
// cannot be rewound, so the network layer cannot send it again.
QNetworkReply *send(QNetworkAccessManager &manager, const QNetworkRequest &request, const QByteArray &verb,
                    const QByteArray &body, const HttpRequestOptions &options)
{
    const bool isGet = verb == "GET";
    if (!options.sendOnce)
        return isGet ? manager.get(request) : manager.post(request, body);
    auto *device = new SendOnceBody(body);
    QNetworkReply *reply = isGet ? manager.sendCustomRequest(request, verb, device) : manager.post(request, device);
    device->setParent(reply);
    return reply;
}

// Starts the request on the main thread's network manager (or one of its own)
// and hands the finished reply to `finish` while `context` lives; the
// context's end aborts the request.
void perform(const QString &urlText, Delivery delivery, QObject *context, Start start, Finish finish,
             Failure failure)
{
    onMainThread([urlText, delivery, owner = QPointer<QObject>(context), start = std::move(start),
                  finish = std::move(finish), failure = std::move(failure)] {
        if (!owner)
            return;
        const std::optional<QUrl> url = requestUrl(urlText);
        if (!url) {
            qCWarning(lcHttp) << "request without a usable address";
            dispatch::mainAsync([owner, failure] {
                if (owner)
                    fail(failure, {0, QStringLiteral("invalid url")});
            });
            return;
        }
        QNetworkAccessManager *own = delivery.ownConnection ? NetworkAccess::ofItsOwn() : nullptr;
        QNetworkReply *reply = start(own ? *own : NetworkAccess::forThisThread(), *url);
        if (own)
            QObject::connect(reply, &QObject::destroyed, own, &QObject::deleteLater);
        limitSize(reply, delivery.maxReplyBytes);
        QObject::connect(owner.data(), &QObject::destroyed, reply, &QNetworkReply::abort);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, owner, finish, failure, path = url->path()] {
            const bool oversize = reply->property(oversizeProperty).toBool();
            qCInfo(lcHttp).noquote() << path << "->" << httpStatus(reply) << (oversize ? "oversize" : "") << reply->error();
            reply->deleteLater();
            if (!owner)
                return;
            const Deliver deliver = [place = takePlace(), owner](Completion completion) {
                fillPlace(place, [owner, completion = std::move(completion)] {
                    if (owner)
                        completion();
                });
            };
            if (oversize)
                deliver([failure, status = httpStatus(reply)] { fail(failure, {status, QStringLiteral("reply too large")}); });
            else
                finish(reply, deliver);
        });
    });
}

void performJson(const QString &url, const HttpRequestOptions &options, qint64 maxReplyBytes, QObject *context,
                 Start start, Success success, Failure failure)
{
    Finish finish = [accepted = options.acceptedContentTypes, success, failure](QNetworkReply *reply, const Deliver &deliver) {
        if (const auto problem = transportFailure(reply))
            return deliver([failure, problem = *problem] { fail(failure, problem); });
        const int status = httpStatus(reply);
        if (!contentTypeAccepted(reply, accepted))
            return deliver([failure, status] { fail(failure, {status, QStringLiteral("content type not accepted")}); });
        const auto complete = [success, failure, status](const std::optional<QJsonValue> &json) {
            if (!json)
                return fail(failure, {status, QStringLiteral("reply is not JSON")});
            if (success)
                success(*json);
        };
        QByteArray body = reply->readAll();
        if (body.size() <= parsedOnTheMainThreadBytes)
            return deliver([complete, json = parseJson(body)] { complete(json); });
        dispatch::globalAsync([body = std::move(body), complete, deliver]() mutable {
            dispatch::mainAsync([complete = std::move(complete), deliver = std::move(deliver), json = parseJson(body)] {
                deliver([complete, json] { complete(json); });
            });
        });
    };
    perform(url, deliveryOf(options, maxReplyBytes), context, std::move(start), std::move(finish), std::move(failure));
}

QUrl withQuery(QUrl url, const QVariantMap &params)
{
    const QByteArray encoded = FormEncoding::encode(params);
    if (encoded.isEmpty())
        return url;
    const QString existing = url.query(QUrl::FullyEncoded);
    url.setQuery(existing.isEmpty() ? QString::fromLatin1(encoded) : existing + '&' + QString::fromLatin1(encoded));
    return url;
}

QHttpPart textPart(const QString &name, const QByteArray &body)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(name));
    part.setBody(body);
    return part;
}

QNetworkReply *postForm(QNetworkAccessManager &manager, const QUrl &address, const HttpRequestOptions &options,
                        const QByteArray &body)
{
    QNetworkRequest request = makeRequest(address, options);
    if (!request.hasRawHeader("Content-Type"))
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    return send(manager, request, "POST", body, options);
}

}  // namespace

void get(const QString &url, const QVariantMap &params, const HttpRequestOptions &options, QObject *context,
         Success success, Failure failure)
{
    performJson(
        url, options, HttpReplyLimit::apiReply, context,
        [params, options](QNetworkAccessManager &manager, const QUrl &address) {
            return send(manager, makeRequest(withQuery(address, params), options), "GET", {}, options);
        },
        std::move(success), std::move(failure));
}

void post(const QString &url, const QVariantMap &params, const HttpRequestOptions &options, QObject *context,
          Success success, Failure failure)
{
    performJson(
        url, options, HttpReplyLimit::apiReply, context,
        [params, options](QNetworkAccessManager &manager, const QUrl &address) {
            return postForm(manager, address, options, FormEncoding::encode(params));
        },
        std::move(success), std::move(failure));
}

void postMultipart(const QString &url, const QVariantMap &params, const std::optional<HttpFilePart> &file,
                   const HttpRequestOptions &options, QObject *context, Success success, Failure failure)
{
    performJson(
        url, options, HttpReplyLimit::uploadAnswer, context,
        [params, file, options](QNetworkAccessManager &manager, const QUrl &address) {
            auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
            for (auto it = params.cbegin(); it != params.cend(); ++it)
                multipart->append(textPart(it.key(), FormEncoding::valueText(it.value()).toUtf8()));
            if (file) {
                QHttpPart part;
                part.setHeader(QNetworkRequest::ContentDispositionHeader,
                               QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(file->formName, file->fileName));
                part.setHeader(QNetworkRequest::ContentTypeHeader, file->mimeType);
                part.setBody(file->data);
                multipart->append(part);
            }
            QNetworkReply *reply = manager.post(makeRequest(address, options), multipart);
            multipart->setParent(reply);
            return reply;
        },
        std::move(success), std::move(failure));
}

void postBody(const QString &url, const QByteArray &body, const HttpRequestOptions &options, QObject *context,
              std::function<void(const QByteArray &reply)> success, Failure failure)
{
    Finish finish = [success = std::move(success), failure](QNetworkReply *reply, const Deliver &deliver) {
        if (const auto problem = transportFailure(reply))
            return deliver([failure, problem = *problem] { fail(failure, problem); });
        deliver([success, body = reply->readAll()] {
            if (success)
                success(body);
        });
    };
    perform(
        url, deliveryOf(options, HttpReplyLimit::apiReply), context,
        [body, options](QNetworkAccessManager &manager, const QUrl &address) {
            return postForm(manager, address, options, body);
        },
        std::move(finish), failure);
}

void postWithoutBody(const QString &url, int timeoutMs, QObject *context, std::function<void(const HttpBytesReply &)> done)
{
    Finish finish = [done](QNetworkReply *reply, const Deliver &deliver) {
        deliver([done, answer = HttpBytesReply{reply->isOpen() ? reply->readAll() : QByteArray(), transportFailure(reply)}] {
            if (done)
                done(answer);
        });
    };
    perform(
        url, {false, HttpReplyLimit::providerPage}, context,
        [timeoutMs](QNetworkAccessManager &manager, const QUrl &address) {
            QNetworkRequest request(address);
            request.setTransferTimeout(timeoutMs);
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
            return manager.sendCustomRequest(request, QByteArrayLiteral("POST"));
        },
        std::move(finish), [done](const HttpFailure &failure) {
            if (done)
                done({{}, failure});
        });
}

void getText(const QString &url, const HttpRequestOptions &options, QObject *context,
             std::function<void(const QString &body)> success, Failure failure)
{
    Finish finish = [success = std::move(success), failure](QNetworkReply *reply, const Deliver &deliver) {
        if (const auto problem = transportFailure(reply))
            return deliver([failure, problem = *problem] { fail(failure, problem); });
        deliver([success, body = QString::fromUtf8(reply->readAll())] {
            if (success)
                success(body);
        });
    };
    perform(
        url, deliveryOf(options, HttpReplyLimit::page), context,
        [options](QNetworkAccessManager &manager, const QUrl &address) {
            return send(manager, makeRequest(address, options), "GET", {}, options);
        },
        std::move(finish), failure);
}

}  // namespace HttpSession
