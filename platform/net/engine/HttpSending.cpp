/*
 * Turns an HttpExchange into a Qt request and passes the reply's signals on as the caller's
 * events. requestOf() sets the options, start() picks the manager call that fits the verb and the
 * body, and send() ties the reply to the context object. A send-once exchange gets a new manager,
 * which has no open connection to reuse, and a body that cannot be rewound. The reply is deleted
 * after it finishes, and the context's end aborts it.
 */
#include "platform/net/engine/HttpSending.h"

#include "platform/net/engine/NetworkAccess.h"
#include "platform/net/engine/SendOnceBody.h"

#include <QHttpMultiPart>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUuid>

#include <memory>

namespace {

// Refers to the reply without owning it, so it must not be used once the reply has been deleted
// after its finished signal.
class ReplyTransfer : public HttpTransfer {
public:
    explicit ReplyTransfer(QNetworkReply &reply) : m_reply(reply) {}

    void abort() override { m_reply.abort(); }
    qint64 bytesAvailable() const override { return m_reply.bytesAvailable(); }
    QByteArray readAll() override { return m_reply.readAll(); }
    bool isOpen() const override { return m_reply.isOpen(); }
    // Gives 0 as long as no HTTP status has come, for example when the connection was refused.
    int httpStatus() const override { return m_reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }
    QString contentType() const override { return m_reply.header(QNetworkRequest::ContentTypeHeader).toString(); }
    QString errorName() const override
    {
        if (m_reply.error() == QNetworkReply::NoError)
            return {};
        return QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(m_reply.error()));
    }
    QString errorString() const override { return m_reply.errorString(); }

private:
    QNetworkReply &m_reply;
};

QNetworkRequest requestOf(const HttpExchange &exchange)
{
    QNetworkRequest request(exchange.url);
    if (exchange.timeoutMs > 0)
        request.setTransferTimeout(exchange.timeoutMs);
    if (exchange.alwaysNetwork)
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    for (const auto &[name, value] : exchange.headers)
        request.setRawHeader(name, value);
    // Default sets nothing and so leaves Qt's own redirect policy in force.
    switch (exchange.redirects) {
    case HttpExchange::Redirects::Default:
        break;
    case HttpExchange::Redirects::SameOrigin:
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
        break;
    case HttpExchange::Redirects::NoLessSafe:
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        break;
    }
    return request;
}

QNetworkReply *postParts(QNetworkAccessManager &manager, const QNetworkRequest &request, const QList<HttpPart> &parts)
{
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const HttpPart &part : parts) {
        QHttpPart added;
        added.setHeader(QNetworkRequest::ContentDispositionHeader, part.disposition);
        if (part.contentType)
            added.setHeader(QNetworkRequest::ContentTypeHeader, *part.contentType);
        added.setBody(part.body);
        multipart->append(added);
    }
    QNetworkReply *reply = manager.post(request, multipart);
    // The manager reads from the multipart while it uploads, so it has to live as long as the
    // reply; as its child it is deleted with it.
    multipart->setParent(reply);
    return reply;
}

// The parts as one multipart/form-data body, in the layout QHttpMultiPart
// writes, for a body that is read once.
QByteArray multipartBody(const QList<HttpPart> &parts, const QByteArray &boundary)
{
    QByteArray body;
    for (const HttpPart &part : parts) {
        body += "--" + boundary + "\r\nContent-Disposition: " + part.disposition.toUtf8() + "\r\n";
        if (part.contentType)
            body += "Content-Type: " + part.contentType->toUtf8() + "\r\n";
        body += "\r\n" + part.body + "\r\n";
    }
    // With the boundary B, each part opens with --B and the whole ends with --B--. Without the two
    // last dashes the receiver would wait for another part.
    return body + "--" + boundary + "--\r\n";
}

QNetworkReply *sendOnce(QNetworkAccessManager &manager, QNetworkRequest request, const HttpExchange &exchange)
{
    QByteArray body = exchange.body.value_or(QByteArray());
    if (!exchange.parts.isEmpty()) {
        // A fresh random id keeps the boundary from matching bytes inside a part, which would be
        // taken for that part's end.
        const QByteArray boundary = "boundary_.oOo._" + QUuid::createUuid().toByteArray(QUuid::Id128);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "multipart/form-data; boundary=\"" + boundary + '"');
        // Parts take the place of a plain body when an exchange has both.
        body = multipartBody(exchange.parts, boundary);
    }
    auto *device = new SendOnceBody(body);
    QNetworkReply *reply = exchange.verb == "POST" ? manager.post(request, device)
                                                   : manager.sendCustomRequest(request, exchange.verb, device);
    device->setParent(reply);
    return reply;
}

// The order of the tests decides. Outside the send-once path, parts are posted whatever the verb
// says, and a GET goes out without its body.
QNetworkReply *start(QNetworkAccessManager &manager, const QNetworkRequest &request, const HttpExchange &exchange)
{
    if (exchange.sendOnce)
        return sendOnce(manager, request, exchange);
    if (!exchange.parts.isEmpty())
        return postParts(manager, request, exchange.parts);
    if (exchange.verb == "GET")
        return manager.get(request);
    if (!exchange.body)
        return manager.sendCustomRequest(request, exchange.verb);
    if (exchange.verb == "POST")
        return manager.post(request, *exchange.body);
    if (exchange.verb == "PUT")
        return manager.put(request, *exchange.body);
    return manager.sendCustomRequest(request, exchange.verb, *exchange.body);
}

}  // namespace

void HttpSending::send(const HttpExchange &exchange, QObject &context, HttpTransferEvents events)
{
    QNetworkAccessManager *own = exchange.sendOnce ? NetworkAccess::ofItsOwn() : nullptr;
    QNetworkReply *reply = start(own ? *own : NetworkAccess::forThisThread(), requestOf(exchange), exchange);
    // The manager is the reply's parent and would delete it, so it goes only after the reply has
    // gone.
    if (own)
        QObject::connect(reply, &QObject::destroyed, own, &QObject::deleteLater);
    const auto transfer = std::make_shared<ReplyTransfer>(*reply);
    // Shared with the lambda below, which must cut just these connections when the context goes.
    // Events without a handler are not connected, as calling an empty std::function throws.
    auto connections = std::make_shared<QList<QMetaObject::Connection>>();
    if (events.progress)
        *connections << QObject::connect(reply, &QNetworkReply::downloadProgress, &context,
                                         [transfer, progress = events.progress](qint64 received, qint64 total) {
                                             progress(*transfer, received, total);
                                         });
    if (events.readyRead)
        *connections << QObject::connect(reply, &QNetworkReply::readyRead, &context,
                                         [transfer, readyRead = events.readyRead] { readyRead(*transfer); });
    if (events.finished)
        *connections << QObject::connect(reply, &QNetworkReply::finished, &context,
                                         [transfer, finished = events.finished] { finished(*transfer); });
    // deleteLater() waits for the event loop, so the caller's finished handler can still read the
    // reply's data and status.
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    // The context's events stop before the abort, which finishes the reply at once.
    QObject::connect(&context, &QObject::destroyed, reply, [reply, connections] {
        for (const QMetaObject::Connection &connection : std::as_const(*connections))
            QObject::disconnect(connection);
        reply->abort();
    });
}
