/*
 * Builds an HttpExchange from a caller's address, parameters and options, sends it through the
 * network engine and hands the outcome back as JSON, bytes or text. Each public request supplies a
 * Start, which makes the exchange, and a Finish, which reads the ended transfer; perform joins the
 * two with the address check, the size limit and the context's lifetime. Finished replies then
 * pass through one queue of places that orders their callbacks. That queue and the
 * lettingRequestsEnd flag have no lock, so they may be touched on the main thread only.
 */
#include "platform/net/HttpSession.h"

#include "platform/core/Dispatch.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/NetworkEngineModule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>

Q_LOGGING_CATEGORY(lcHttp, "tavoran.net.http")
Q_LOGGING_CATEGORY(lcHttpParse, "tavoran.net.http.parse", QtWarningMsg)

namespace HttpSession {
namespace {

// The exchange for a request's checked address.
using Start = std::function<HttpExchange(const QUrl &)>;
using Completion = std::function<void()>;
// Hands over the completion of a finished reply, now or later (from the main thread).
using Deliver = std::function<void(Completion)>;
using Finish = std::function<void(HttpTransfer &, const Deliver &)>;

void onMainThread(std::function<void()> work)
{
    // On the main thread the work runs before the call returns; from another thread it runs later,
    // so its captures must own what they use.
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
    // Header names ignore case. A credential header not named here leaves the redirects of its
    // request at Default in makeExchange.
    return header.compare("Authorization", Qt::CaseInsensitive) == 0 ||
           header.compare("Session-Token", Qt::CaseInsensitive) == 0;
}

// The network keeps a request's headers across the redirects it follows: a
// request carrying credentials follows only those to its own origin.
HttpExchange makeExchange(const QUrl &url, const QByteArray &verb, const HttpRequestOptions &options)
{
    // The body stays unset, so a GET goes without one; the POST builders add a body or parts to
    // what this returns.
    HttpExchange exchange;
    exchange.url = url;
    exchange.verb = verb;
    exchange.timeoutMs = options.timeoutMs;
    exchange.alwaysNetwork = options.ignoreLocalCache;
    exchange.sendOnce = options.sendOnce;
    exchange.headers = options.headers;
    if (std::any_of(options.headers.cbegin(), options.headers.cend(), [](const auto &header) { return isCredential(header.first); }))
        exchange.redirects = HttpExchange::Redirects::SameOrigin;
    return exchange;
}

// The reason never carries the address: the network's error strings quote it with its query.
std::optional<HttpFailure> transportFailure(const HttpTransfer &transfer)
{
    // The status is tested first because an answer such as 404 also sets a network error, and the
    // number says more than the error's name.
    const int status = transfer.httpStatus();
    if (status >= 400)
        return HttpFailure{status, QStringLiteral("HTTP status %1").arg(status)};
    // A reply can break off after a good status line: the failure then carries status 200 with an
    // error name. With no answer at all the status is 0.
    if (const QString error = transfer.errorName(); !error.isEmpty())
        return HttpFailure{status, error};
    return std::nullopt;
}

bool contentTypeAccepted(const HttpTransfer &transfer, const QStringList &accepted)
{
    // "application/json; charset=utf-8" is cut at the semicolon to "application/json" before the
    // comparison. A reply without a content type is refused.
    const QString mimeType = transfer.contentType().section(';', 0, 0).trimmed();
    return !mimeType.isEmpty() && accepted.contains(mimeType, Qt::CaseInsensitive);
}

// Any JSON value at the top level, not only objects and arrays.
std::optional<QJsonValue> parseJson(const QByteArray &body)
{
    qCDebug(lcHttpParse) << "parsing" << body.size() << "bytes";
    QJsonParseError error;
    // The cast to uchar keeps bytes above 127 from turning negative where char is signed.
    const auto first = std::find_if(body.cbegin(), body.cend(), [](char c) { return !QChar::isSpace(uchar(c)); });
    if (first != body.cend() && (*first == '{' || *first == '[')) {
        const QJsonDocument document = QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError)
            return std::nullopt;
        return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    }
    // A bare value is wrapped to make it an array: 42 becomes [42] and yields 42, while an empty
    // body becomes [] and "1,2" becomes [1,2], both refused for not having exactly one element.
    // The text null is a valid value, distinct from the nullopt of a failed parse.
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
    // Set once the completion is stored. Until then this place holds back those behind it, so a
    // Finish has to call its Deliver exactly once on every path.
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

// Stores the completion, then runs the unbroken row of ready places at the front. Say A, B and C
// finished in that order and A is still being parsed: filling B runs nothing, and filling A later
// runs A and then B, stopping at C if that is not ready.
void fillPlace(const std::shared_ptr<Place> &place, Completion completion)
{
    place->completion = std::move(completion);
    place->ready = true;
    std::deque<std::shared_ptr<Place>> &places = placesInOrder();
    while (!places.empty() && places.front()->ready) {
        // The place leaves the queue before its completion runs, since a completion that spins an
        // event loop can enter this function again and must not find itself at the front. The
        // local pointer keeps it alive meanwhile.
        const std::shared_ptr<Place> head = places.front();
        places.pop_front();
        head->completion();
    }
}

// Set while deleteLettingRequestsEnd deletes a context.
bool lettingRequestsEnd = false;

// What the engine sends a request for, in place of the caller's context:
// it goes with that context, which aborts the request, unless the context
// goes while its requests are let end; then it stays until the request ends.
QObject *transferContext(QObject &owner)
{
    // Deliberately without a parent: as a child of the owner it would be deleted along with it,
    // whatever the flag says.
    auto *transfer = new QObject;
    QObject::connect(&owner, &QObject::destroyed, transfer, [transfer] {
        if (!lettingRequestsEnd)
            delete transfer;
    });
    return transfer;
}

void fail(const Failure &failure, const HttpFailure &reason)
{
    if (failure)
        failure(reason);
}

// Cuts off a reply that grows past `maxBytes`; it then fails as oversize.
void limitSize(HttpTransferEvents &events, qint64 maxBytes, const std::shared_ptr<bool> &oversize)
{
    const auto check = [maxBytes, oversize](HttpTransfer &transfer, qint64 received, qint64 total) {
        // A reply of exactly the limit passes. An announced total above it ends the transfer at
        // the first progress event, before the whole body has come; the bytes waiting unread are
        // counted as well.
        if (received <= maxBytes && total <= maxBytes && transfer.bytesAvailable() <= maxBytes)
            return;
        // The flag is set before the abort because the finished event, which reads it, may come
        // from inside that call. It also keeps later events from aborting twice.
        if (std::exchange(*oversize, true))
            return;
        transfer.abort();
    };
    events.progress = check;
    // This event brings no counts, so the zeros leave only the unread bytes to be checked.
    events.readyRead = [check](HttpTransfer &transfer) { check(transfer, 0, 0); };
}

// Sends the request through the network engine and hands the finished reply
// to `finish` while `context` lives; the context's end aborts the request.
void perform(const QString &urlText, qint64 maxReplyBytes, QObject *context, Start start, Finish finish,
             Failure failure)
{
    onMainThread([urlText, maxReplyBytes, owner = QPointer<QObject>(context), start = std::move(start),
                  finish = std::move(finish), failure = std::move(failure)] {
        // Empty for a null context, and also when the context was deleted before a call from
        // another thread got here.
        if (!owner)
            return;
        const std::optional<QUrl> url = requestUrl(urlText);
        if (!url) {
            qCWarning(lcHttp) << "request without a usable address";
            // Posted even though this is the main thread, so that the caller never gets the
            // failure from inside its own call. The context may go in between, hence the second
            // test. With no reply to put in order, no place is taken.
            dispatch::mainAsync([owner, failure] {
                if (owner)
                    fail(failure, {0, QStringLiteral("invalid url")});
            });
            return;
        }
        HttpTransferEvents events;
        // Shared by the size checks and the finished handler, which all outlive this function.
        const auto oversize = std::make_shared<bool>(false);
        limitSize(events, maxReplyBytes, oversize);
        QObject *sending = transferContext(*owner);
        events.finished = [owner, sending, oversize, finish, failure, path = url->path()](HttpTransfer &transfer) {
            // Only the path is logged, as the query may hold the request's parameters.
            qCInfo(lcHttp).noquote() << path << "->" << transfer.httpStatus() << (*oversize ? "oversize" : "")
                                     << transfer.errorName();
            // The engine is still calling on behalf of this object, so it is deleted later, from
            // the event loop.
            sending->deleteLater();
            // The place is taken now, before any parsing, which fixes the order to that of
            // finishing. The owner is tested only when the completion's turn comes, since an
            // earlier completion may delete it; the place is filled either way and the queue moves
            // on.
            const Deliver deliver = [place = takePlace(), owner](Completion completion) {
                fillPlace(place, [owner, completion = std::move(completion)] {
                    if (owner)
                        completion();
                });
            };
            // Tested before `finish`, which would report the abort's own error instead of the
            // size.
            if (*oversize)
                deliver([failure, status = transfer.httpStatus()] { fail(failure, {status, QStringLiteral("reply too large")}); });
            else
                finish(transfer, deliver);
        };
        NetworkEngineModule::engine().send(start(*url), *sending, std::move(events));
    });
}

void performJson(const QString &url, const HttpRequestOptions &options, qint64 maxReplyBytes, QObject *context,
                 Start start, Success success, Failure failure)
{
    // The transfer goes once the finished event returns, so status and body are taken out of it
    // here and the completions capture copies.
    Finish finish = [accepted = options.acceptedContentTypes, success, failure](HttpTransfer &transfer, const Deliver &deliver) {
        if (const auto problem = transportFailure(transfer))
            return deliver([failure, problem = *problem] { fail(failure, problem); });
        const int status = transfer.httpStatus();
        if (!contentTypeAccepted(transfer, accepted))
            return deliver([failure, status] { fail(failure, {status, QStringLiteral("content type not accepted")}); });
        const auto complete = [success, failure, status](const std::optional<QJsonValue> &json) {
            if (!json)
                return fail(failure, {status, QStringLiteral("reply is not JSON")});
            if (success)
                success(*json);
        };
        QByteArray body = transfer.readAll();
        // The limit is 65536 bytes: a body of that size is still parsed here, one byte more sends
        // it to a worker.
        if (body.size() <= parsedOnTheMainThreadBytes)
            return deliver([complete, json = parseJson(body)] { complete(json); });
        dispatch::globalAsync([body = std::move(body), complete, deliver]() mutable {
            // The parse happens on the worker, while this capture is being made; only the result
            // travels to the main thread, where `deliver` must be called because it touches the
            // queue.
            dispatch::mainAsync([complete = std::move(complete), deliver = std::move(deliver), json = parseJson(body)] {
                deliver([complete, json] { complete(json); });
            });
        });
    };
    perform(url, maxReplyBytes, context, std::move(start), std::move(finish), std::move(failure));
}

QUrl withQuery(QUrl url, const QVariantMap &params)
{
    const QByteArray encoded = FormEncoding::encode(params);
    if (encoded.isEmpty())
        return url;
    // Read fully encoded, so that a %26 inside an existing value does not become a separator when
    // the query is set again.
    const QString existing = url.query(QUrl::FullyEncoded);
    url.setQuery(existing.isEmpty() ? QString::fromLatin1(encoded) : existing + '&' + QString::fromLatin1(encoded));
    return url;
}

HttpExchange postForm(const QUrl &address, const HttpRequestOptions &options, const QByteArray &body)
{
    HttpExchange exchange = makeExchange(address, "POST", options);
    // Assigning even an empty array makes the body present, unlike an unset one, which means a
    // request with no body at all.
    exchange.body = body;
    if (std::none_of(options.headers.cbegin(), options.headers.cend(), [](const auto &header) {
            return header.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
        }))
        exchange.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded")});
    return exchange;
}

}  // namespace

void get(const QString &url, const QVariantMap &params, const HttpRequestOptions &options, QObject *context,
         Success success, Failure failure)
{
    // The query is added inside the Start, so it is the caller's address alone that requestUrl
    // checks.
    performJson(
        url, options, HttpReplyLimit::apiReply, context,
        [params, options](const QUrl &address) { return makeExchange(withQuery(address, params), "GET", options); },
        std::move(success), std::move(failure));
}

void post(const QString &url, const QVariantMap &params, const HttpRequestOptions &options, QObject *context,
          Success success, Failure failure)
{
    performJson(
        url, options, HttpReplyLimit::apiReply, context,
        [params, options](const QUrl &address) { return postForm(address, options, FormEncoding::encode(params)); },
        std::move(success), std::move(failure));
}

void postMultipart(const QString &url, const QVariantMap &params, const std::optional<HttpFilePart> &file,
                   const HttpRequestOptions &options, QObject *context, Success success, Failure failure)
{
    // The limit applies to the server's answer, not to the size of the file sent.
    performJson(
        url, options, HttpReplyLimit::uploadAnswer, context,
        [params, file, options](const QUrl &address) {
            HttpExchange exchange = makeExchange(address, "POST", options);
            // A QVariantMap is walked in key order, so the text parts go sorted by name, not in
            // the order they were inserted. With no params and no file the parts stay empty and
            // the exchange has no body.
            for (auto it = params.cbegin(); it != params.cend(); ++it)
                exchange.parts.append({QStringLiteral("form-data; name=\"%1\"").arg(it.key()), std::nullopt,
                                       FormEncoding::valueText(it.value()).toUtf8()});
            if (file)
                exchange.parts.append({QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(file->formName, file->fileName),
                                       file->mimeType, file->data});
            return exchange;
        },
        std::move(success), std::move(failure));
}

void postBody(const QString &url, const QByteArray &body, const HttpRequestOptions &options, QObject *context,
              std::function<void(const QByteArray &reply)> success, Failure failure)
{
    // The content type is not checked on this path, so acceptedContentTypes has no effect; getText
    // works the same way.
    Finish finish = [success = std::move(success), failure](HttpTransfer &transfer, const Deliver &deliver) {
        if (const auto problem = transportFailure(transfer))
            return deliver([failure, problem = *problem] { fail(failure, problem); });
        deliver([success, body = transfer.readAll()] {
            if (success)
                success(body);
        });
    };
    perform(
        url, HttpReplyLimit::apiReply, context,
        [body, options](const QUrl &address) { return postForm(address, options, body); }, std::move(finish), failure);
}

void postWithoutBody(const QString &url, int timeoutMs, QObject *context, std::function<void(const HttpBytesReply &)> done)
{
    Finish finish = [done](HttpTransfer &transfer, const Deliver &deliver) {
        // The body is read even when the transfer failed, so a 404 arrives with its page and its
        // failure together. A transfer that is no longer open is not read and gives empty bytes.
        deliver([done, answer = HttpBytesReply{transfer.isOpen() ? transfer.readAll() : QByteArray(), transportFailure(transfer)}] {
            if (done)
                done(answer);
        });
    };
    perform(
        url, HttpReplyLimit::providerPage, context,
        [timeoutMs](const QUrl &address) {
            HttpExchange exchange;
            exchange.url = address;
            exchange.verb = "POST";
            exchange.timeoutMs = timeoutMs;
            exchange.redirects = HttpExchange::Redirects::NoLessSafe;
            return exchange;
        },
        std::move(finish), [done](const HttpFailure &failure) {
            if (done)
                done({{}, failure});
        });
}

void getText(const QString &url, const HttpRequestOptions &options, QObject *context,
             std::function<void(const QString &body)> success, Failure failure)
{
    Finish finish = [success = std::move(success), failure](HttpTransfer &transfer, const Deliver &deliver) {
        if (const auto problem = transportFailure(transfer))
            return deliver([failure, problem = *problem] { fail(failure, problem); });
        // Decoded as UTF-8 whatever charset the reply names; invalid bytes become replacement
        // characters.
        deliver([success, body = QString::fromUtf8(transfer.readAll())] {
            if (success)
                success(body);
        });
    };
    perform(
        url, HttpReplyLimit::page, context,
        [options](const QUrl &address) { return makeExchange(address, "GET", options); }, std::move(finish), failure);
}

void deleteLettingRequestsEnd(QObject *context)
{
    // The old value is put back, not false, so that a nested call made while `context` is being
    // destroyed leaves the flag set for the rest of the outer one. The deletion has to be
    // immediate: transferContext's handler reads the flag as each object is destroyed.
    const bool before = std::exchange(lettingRequestsEnd, true);
    delete context;
    lettingRequestsEnd = before;
}

}  // namespace HttpSession
