#pragma once
#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

struct HttpFilePart {
    QByteArray data;
    QString formName;
    QString fileName;
    QString mimeType;
};

struct HttpRequestOptions {
    int timeoutMs = 20000;
    QList<QPair<QByteArray, QByteArray>> headers;  // extra request headers
    // Content types accepted for a JSON reply; anything else is a transport failure.
    QStringList acceptedContentTypes{"application/json", "text/json", "text/javascript", "text/html"};
    bool ignoreLocalCache = false;
    // For a request that changes something at the server (get, post,
    // postMultipart, postBody, getText): it reaches the server at most once. A connection
    // that breaks before the answer fails it (the network layer would
    // otherwise send it again). It goes over a network manager made for it
    // alone, sharing no open connection with the others, so a kept one that
    // the server has just closed cannot fail it before it was sent.
    bool sendOnce = false;
};

// `options` for a request that must reach the server at most once.
inline HttpRequestOptions sentOnce(HttpRequestOptions options)
{
    options.sendOnce = true;
    return options;
}

struct HttpFailure {
    int httpStatus = 0;
    QString reason;  // for the log only
};

// What a request that hands back its bytes got: the body as it came, also
// with an error status, and the failure when there was one.
struct HttpBytesReply {
    QByteArray body;
    std::optional<HttpFailure> failure;
};

// The most a reply may carry for each kind of request; a longer reply is
// cut off and fails.
namespace HttpReplyLimit {
inline constexpr qint64 apiReply = 8 << 20;      // JSON and the forms' answers
inline constexpr qint64 uploadAnswer = 1 << 20;  // the answer to an upload
inline constexpr qint64 page = 8 << 20;          // a page, a script, a text
inline constexpr qint64 providerPage = 16 << 20; // a payment provider's page or picture
}  // namespace HttpReplyLimit

// Completions run on the main thread; calls from other threads are carried out there.
// Each request belongs to `context`: when that object is destroyed first, the
// request is aborted and neither block runs (a null context gets no answer),
// unless it goes through deleteLettingRequestsEnd.
namespace HttpSession {

using Success = std::function<void(const QJsonValue &reply)>;
using Failure = std::function<void(const HttpFailure &)>;

// Requests go through the main thread's network manager (NetworkAccess), so
// they reuse its open connections; each keeps its own time-out.
// GET: params percent-encoded (UTF-8) into the query string, after any query the url already has.
void get(const QString &url, const QVariantMap &params, const HttpRequestOptions &options, QObject *context,
         Success success, Failure failure);
// POST: params as an application/x-www-form-urlencoded body.
void post(const QString &url, const QVariantMap &params, const HttpRequestOptions &options, QObject *context,
          Success success, Failure failure);
// multipart/form-data POST: params as text parts, then the file part when given.
void postMultipart(const QString &url, const QVariantMap &params, const std::optional<HttpFilePart> &file,
                   const HttpRequestOptions &options, QObject *context, Success success, Failure failure);
// POST of a body made by the caller (form-encoded unless the options set a
// Content-Type); the reply's bytes come back as they are, not parsed.
void postBody(const QString &url, const QByteArray &body, const HttpRequestOptions &options, QObject *context,
              std::function<void(const QByteArray &reply)> success, Failure failure);
// POST with no body and no headers of its own (no Content-Type), following
// redirects; `done` gets whatever body came and the error, if any.
void postWithoutBody(const QString &url, int timeoutMs, QObject *context, std::function<void(const HttpBytesReply &)> done);
// Fetches a plain page or script; the body comes back as UTF-8 text, not parsed.
void getText(const QString &url, const HttpRequestOptions &options, QObject *context,
             std::function<void(const QString &body)> success, Failure failure);

// Deletes `context` (main thread) without taking back the requests made for
// it or for an object it owns: each goes on to its end at the server, and
// neither of its blocks runs.
void deleteLettingRequestsEnd(QObject *context);

}  // namespace HttpSession
