/*
 * Carries the chat client's XMPP traffic: sign-in and reconnects, registration, questions to the
 * server, sends with their receipts, image uploads and downloads. A sign-in runs from login()
 * through signIn() and the stream's signal to signedIn(), whose two chained questions end in
 * finishSignIn(). A send runs through send(), for a new image upload(), then write(), written()
 * and marked(), and leaves in finishSend(). m_answers and m_sends hold what is still open; a cut
 * connection empties both. m_wanted says whether a connection should exist and so whether a lost
 * one is tried again.
 */
#include "platform/outside/CustomerServiceConnection.h"

#include "platform/chat/ChatAddress.h"
#include "platform/chat/XmppStream.h"
#include "platform/core/Clock.h"
#include "platform/outside/CustomerServiceFiles.h"
#include "platform/outside/ServiceMessageStore.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QUuid>

#include <utility>

namespace {

const QString resource = QStringLiteral("service");
// The pause is the same before each retry, with no growing back-off; unreachable() starts it once
// an attempt or a connection has ended.
constexpr int reconnectDelayMs = 5000;

// The stanza has no id yet, which an iq needs for its answer to be matched: ask() sets one, while
// registerUser() and logout() set their own.
XmlElement iq(const QString &type, const QString &to, const XmlElement &payload)
{
    XmlElement stanza(QStringLiteral("iq"));
    stanza.setAttribute(QStringLiteral("type"), type).setAttribute(QStringLiteral("to"), to).addChild(payload);
    return stanza;
}

XmlElement textElement(const QString &name, const QString &text)
{
    XmlElement element(name);
    element.addText(text);
    return element;
}

// The error condition of an iq error, e.g. "conflict".
QString errorCondition(const XmlElement &reply)
{
    const std::optional<XmlElement> error = reply.child(QStringLiteral("error"));
    if (!error)
        return QStringLiteral("unknown");
    // The descriptive text element is passed over wherever it stands, so an error holding text and
    // then conflict gives "conflict".
    for (const XmlElement &child : error->children()) {
        if (child.name() != QLatin1String("text"))
            return child.name();
    }
    return QStringLiteral("unknown");
}

}  // namespace

CustomerServiceConnection::CustomerServiceConnection(CustomerServiceClient &client,
                                                     const CustomerServiceClient::Options &options)
    : m_client(client), m_options(options)
{
    m_timeout.setSingleShot(true);
    // Bounds one sign-in; registerUser() reads the same interval for its own stream.
    m_timeout.setInterval(20000);
    connect(&m_timeout, &QTimer::timeout, this, &CustomerServiceConnection::timedOut);
    m_reconnect.setSingleShot(true);
    m_reconnect.setInterval(reconnectDelayMs);
    connect(&m_reconnect, &QTimer::timeout, this, [this] {
        // The wish for a connection may have ended while the timer ran, for instance when the
        // server refused the password.
        if (m_wanted)
            signIn();
    });
}

CustomerServiceConnection::~CustomerServiceConnection()
{
    m_wanted = false;
    delete m_stream;
    delete m_registration;
}

// The domain is used as it stands. Nothing in this class fills in an empty one, so the options
// must arrive with it set.
QString CustomerServiceConnection::serviceAddress() const
{
    return m_options.serviceAccount + QLatin1Char('@') + m_options.domain;
}

// The callback of a sign-in still open is ended with an error before the fields change, so it is
// not lost when m_signInDone is replaced. `keepTrying` matters only until this sign-in has been
// reported: it decides whether a first attempt that cannot reach the server is followed by others.
void CustomerServiceConnection::login(const QString &user, const QString &password, bool keepTrying, Done done)
{
    finishSignIn(QStringLiteral("another log-in began"));
    m_user = user;
    m_password = password;
    m_wanted = true;
    m_keepTrying = keepTrying;
    m_signInDone = std::move(done);
    signIn();
}

// Gets rid of the stream without the effects of a lost connection: it is disconnected first, so
// that close() does not reach closed(), which would fail the sends and plan a reconnect.
// deleteLater() is used because the call may come from within one of the stream's own signals.
void CustomerServiceConnection::dropStream()
{
    XmppStream *stream = std::exchange(m_stream, nullptr);
    if (!stream)
        return;
    stream->disconnect(this);
    stream->close();
    stream->deleteLater();
}

// One attempt with the stored name and password, for login() and the reconnect timer alike. The
// token and the open questions belong to the previous stream, so they are cleared before the new
// one exists.
void CustomerServiceConnection::signIn()
{
    dropStream();
    m_token.clear();
    m_answers.clear();
    const std::optional<QString> address = ChatAddress::make(m_user, m_options.domain, resource);
    m_stream = new XmppStream(this);
    connect(m_stream, &XmppStream::signedIn, this, &CustomerServiceConnection::signedIn);
    // A refusal is final: clearing m_wanted keeps the reconnect timer from offering the same
    // password again.
    connect(m_stream, &XmppStream::signInFailed, this, [this] {
        m_wanted = false;
        finishSignIn(QStringLiteral("the server refused the user name or password"));
    });
    connect(m_stream, &XmppStream::closed, this, &CustomerServiceConnection::closed);
    connect(m_stream, &XmppStream::received, this, &CustomerServiceConnection::received);
    connect(m_stream, &XmppStream::written, this, &CustomerServiceConnection::written);
    // An id that belongs to no open send is ignored by finishSend().
    connect(m_stream, &XmppStream::notWritten, this,
            [this](const QString &id) { finishSend(id, QStringLiteral("the message could not be written")); });
    if (!address || !m_stream->open(*address, m_password, m_options.host, m_options.port, m_options.caFile)) {
        unreachable();
        return;
    }
    // The time runs until finishSignIn(), so it covers the token and push questions as well as the
    // connecting.
    m_timeout.start();
}

// Asks for the token, then for the push settings, and only then reports the sign-in. An error
// answer to either does not stop it: without a token element the token stays empty, and without a
// display-style attribute toInt() gives 0, the summary style.
void CustomerServiceConnection::signedIn()
{
    ask(iq(QStringLiteral("get"), m_options.domain, XmlElement(QStringLiteral("query"), CustomerServiceWire::tokenNamespace)),
        [this](const XmlElement &reply) {
            if (const std::optional<XmlElement> query = reply.child(QStringLiteral("query")))
                m_token = query->child(QStringLiteral("token")) ? query->child(QStringLiteral("token"))->text() : QString();
            ask(iq(QStringLiteral("get"), m_options.domain,
                   XmlElement(QStringLiteral("query"), CustomerServiceWire::pushNamespace)),
                [this](const XmlElement &pushReply) {
                    CustomerServiceClient::PushOptions push;
                    if (const std::optional<XmlElement> query = pushReply.child(QStringLiteral("query")))
                        push.displayStyle = query->attribute(QStringLiteral("display-style")).toInt();
                    // Presence last: the desk then sends what it kept for this visitor.
                    m_stream->send(XmlElement(QStringLiteral("presence")));
                    // Client state belongs to one stream and starts as active, so a background
                    // state noted by setInactive() has to be told again after each sign-in.
                    if (m_inactive)
                        m_stream->send(XmlElement(QStringLiteral("inactive"), QStringLiteral("urn:xmpp:csi:0")));
                    // The client's state is set before the callback runs, so whoever waits for the
                    // log-in finds the token and push options in place.
                    m_client.setSignedIn(m_user, m_token, push);
                    finishSignIn({});
                });
        });
}

// Reports a sign-in once. The callback is taken out before it is called, so later calls only stop
// the timer, and a callback that begins another log-in does not have its new callback wiped.
void CustomerServiceConnection::finishSignIn(const QString &error)
{
    m_timeout.stop();
    if (const Done done = std::exchange(m_signInDone, {}))
        done(error);
}

void CustomerServiceConnection::closed()
{
    // The answers can no longer come, so their callbacks are dropped uncalled. An image waiting
    // for its upload slot still ends, through failSends().
    m_answers.clear();
    failSends(QStringLiteral("the connection was cut"));
    unreachable();
}

// A stream still connecting (a handshake that stalls, say) is cut off; one
// signed in that waits on the desk's answers is kept.
void CustomerServiceConnection::timedOut()
{
    const QString error = QStringLiteral("the server does not answer");
    // Only the waiting caller gets the error here. The questions stay in m_answers, so answers
    // that come later still complete signedIn() and set the client's state.
    if (!m_stream || m_stream->isSignedIn()) {
        finishSignIn(error);
        return;
    }
    dropStream();
    m_answers.clear();
    failSends(error);
    unreachable(error);
}

void CustomerServiceConnection::unreachable(const QString &error)
{
    // Only an attempt that someone still waits for consults m_keepTrying. With false, the caller
    // gets the error and no retry follows; with true, it gets the error and a retry comes after
    // 5000 ms. After a reported success m_signInDone is empty, so a later cut leaves m_wanted true
    // and reconnects whatever m_keepTrying says.
    if (m_signInDone) {
        finishSignIn(error);
        m_wanted = m_keepTrying;
    }
    if (m_wanted)
        m_reconnect.start();
}

// Uses a stream of its own that never signs in, so a log-in in force on m_stream goes on
// undisturbed.
void CustomerServiceConnection::registerUser(const QString &user, const QString &password, Done done)
{
    if (m_registration)
        m_registration->deleteLater();
    auto *stream = new XmppStream(this);
    m_registration = stream;
    auto finish = [this, stream, done](const QString &error) {
        // The reply, a close, the timer and a failed open can each end the registration. The first
        // one clears m_registration, so the others find it changed and `done` runs only once.
        if (m_registration != stream)
            return;
        m_registration = nullptr;
        stream->disconnect(this);
        stream->close();
        stream->deleteLater();
        done(error);
    };
    connect(stream, &XmppStream::openedUnsigned, this, [stream, user, password, this] {
        XmlElement query(QStringLiteral("query"), QStringLiteral("jabber:iq:register"));
        query.addChild(textElement(QStringLiteral("username"), user))
            .addChild(textElement(QStringLiteral("password"), password));
        XmlElement request = iq(QStringLiteral("set"), m_options.domain, query);
        request.setAttribute(QStringLiteral("id"), QStringLiteral("register-%1").arg(++m_nextId));
        stream->send(request);
    });
    connect(stream, &XmppStream::received, this, [finish](const XmlElement &stanza) {
        // Only answers to the request above count; with m_nextId at 6 before it, that request is
        // "register-7".
        if (stanza.name() != QLatin1String("iq") || !stanza.attribute(QStringLiteral("id")).startsWith(QLatin1String("register-")))
            return;
        const QString type = stanza.attribute(QStringLiteral("type"));
        if (type == QLatin1String("result"))
            return finish({});
        const QString condition = errorCondition(stanza);
        finish(condition == QLatin1String("conflict") ? QStringLiteral("the user name is taken")
                                                       : QStringLiteral("registration refused: ") + condition);
    });
    connect(stream, &XmppStream::closed, this, [finish] { finish(QStringLiteral("server is not reachable")); });
    // The name is checked first, so one that nodeprep refuses opens no connection. The same check
    // then picks the error text.
    if (!ChatAddress::nodeprep(user) ||
        !stream->openUnsigned(m_options.domain, m_options.host, m_options.port, m_options.caFile)) {
        finish(ChatAddress::nodeprep(user) ? QStringLiteral("server is not reachable")
                                           : QStringLiteral("the user name is not allowed"));
        return;
    }
    // The stream is the timer's context, so the timer goes with it once it is deleted.
    QTimer::singleShot(m_timeout.interval(), stream, [finish] { finish(QStringLiteral("the server does not answer")); });
}

// Clears m_wanted and stops the timer first, so nothing reconnects, and ends an open sign-in with
// an error. Without a signed-in stream `done` runs at once; otherwise it waits until the stream
// reports that it has closed.
void CustomerServiceConnection::logout(bool unbindDeviceToken, Done done)
{
    m_wanted = false;
    m_reconnect.stop();
    finishSignIn(QStringLiteral("logged out"));
    XmppStream *stream = std::exchange(m_stream, nullptr);
    if (!stream) {
        done({});
        return;
    }
    // The usual handlers must not see this close, or closed() would treat it as a lost connection.
    // One handler, for `done` alone, is connected again below.
    stream->disconnect(this);
    m_answers.clear();
    failSends(QStringLiteral("logged out"));
    if (!stream->isSignedIn()) {
        stream->close();
        stream->deleteLater();
        done({});
        return;
    }
    if (unbindDeviceToken) {
        // Sent without ask(), as the stream's received signal is already disconnected and no
        // answer is awaited.
        XmlElement unbind = iq(QStringLiteral("set"), m_options.domain,
                               XmlElement(QStringLiteral("unbind"), CustomerServiceWire::pushNamespace));
        unbind.setAttribute(QStringLiteral("id"), QStringLiteral("unbind-%1").arg(++m_nextId));
        stream->send(unbind);
    }
    XmlElement unavailable(QStringLiteral("presence"));
    unavailable.setAttribute(QStringLiteral("type"), QStringLiteral("unavailable"));
    stream->send(unavailable);
    // Connected before close(), so that a close reported during that call is not missed.
    connect(stream, &XmppStream::closed, this, [stream, done] {
        stream->deleteLater();
        done({});
    });
    stream->close();
}

void CustomerServiceConnection::updatePushDisplayStyle(int style, Done done)
{
    if (!m_stream || !m_stream->isSignedIn()) {
        done(QStringLiteral("not logged in"));
        return;
    }
    XmlElement query(QStringLiteral("query"), CustomerServiceWire::pushNamespace);
    query.setAttribute(QStringLiteral("display-style"), QString::number(style));
    ask(iq(QStringLiteral("set"), m_options.domain, query), [this, style, done](const XmlElement &reply) {
        if (reply.attribute(QStringLiteral("type")) != QLatin1String("result"))
            return done(QStringLiteral("refused: ") + errorCondition(reply));
        // The new style is kept only once the server has accepted it; user and token are passed on
        // unchanged.
        m_client.setSignedIn(m_user, m_token, {style});
        done({});
    });
}

void CustomerServiceConnection::setInactive(bool inactive)
{
    // Remembered without a connection too; signedIn() passes it on at the next sign-in.
    m_inactive = inactive;
    if (m_stream && m_stream->isSignedIn())
        m_stream->send(XmlElement(inactive ? QStringLiteral("inactive") : QStringLiteral("active"),
                                  QStringLiteral("urn:xmpp:csi:0")));
}

// Needs a stream. Numbers come from m_nextId, which registration and unbinding share, so no two
// requests of this object get the same one.
void CustomerServiceConnection::ask(XmlElement request, std::function<void(const XmlElement &)> answer)
{
    const QString id = QStringLiteral("ask-%1").arg(++m_nextId);
    request.setAttribute(QStringLiteral("id"), id);
    // Entered before sending, so the question is known by the time an answer can arrive. The
    // address asked is kept for received() to compare.
    m_answers.insert(id, {request.attribute(QStringLiteral("to")), std::move(answer)});
    m_stream->send(request);
}

void CustomerServiceConnection::received(const XmlElement &stanza)
{
    if (stanza.name() == QLatin1String("iq")) {
        const QString type = stanza.attribute(QStringLiteral("type"));
        if (type != QLatin1String("result") && type != QLatin1String("error"))
            return;
        const QString id = stanza.attribute(QStringLiteral("id"));
        const Question question = m_answers.value(id);
        // An unknown id gives an empty function and is ignored. An answer counts only from the
        // address that was asked; one from elsewhere leaves the question open.
        if (question.answer && stanza.attribute(QStringLiteral("from")) == question.asked) {
            // Removed before the call, because the answer may ask again, as signedIn() does.
            // `question` is a copy and stays valid whatever happens to m_answers.
            m_answers.remove(id);
            question.answer(stanza);
        }
        return;
    }
    if (stanza.name() != QLatin1String("message"))
        return;
    if (const std::optional<CustomerServiceWire::Marker> marker = CustomerServiceWire::readMarker(stanza, serviceAddress()))
        marked(*marker);
    else
        receivedMessage(stanza);
}

void CustomerServiceConnection::receivedMessage(const XmlElement &stanza)
{
    std::optional<CustomerServiceMessage> message =
        CustomerServiceWire::read(stanza, serviceAddress(), Clock::nowMs());
    if (!message)
        return;
    // The store and the download paths go by message id, so a message without one gets a fresh id.
    // Two copies that both lack an id therefore count as two messages.
    if (message->messageId.isEmpty())
        message->messageId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    message->to = m_user;
    // Had it already, or the member removed it.
    if (message->action.isEmpty() && m_client.messageStore()->add(m_user, *message) == ServiceMessageStore::Addition::Known)
        return;
    // A command, which has an action, gets here without touching the store, so it is neither kept
    // nor checked for repeats.
    m_client.received(*message);
}

// `serial` tells this send from an earlier or later one of the same message, since both have the
// same id.
void CustomerServiceConnection::send(const Message &message, quint64 serial, MessageDone done)
{
    if (!m_stream || !m_stream->isSignedIn()) {
        // Without a signed-in stream the message never enters m_sends, so the store, the delegates
        // and `done` are told of the failure here instead of in finishSend().
        Message failed = message;
        failed.status = Message::Status::Failed;
        m_client.messageStore()->update(failed.from, failed);
        m_client.statusChanged(failed);
        return done(failed, QStringLiteral("not connected to the server"));
    }
    const QString id = message.messageId;
    // The earlier send ends as failed and its callback runs, as the insert below would otherwise
    // replace the entry and lose it.
    if (m_sends.contains(id))
        finishSend(id, QStringLiteral("sent again"));
    m_sends.insert(id, {message, serial, std::move(done)});
    const Message::Body &body = message.body;
    // An image that already has a remote path, from an upload that succeeded before, is written
    // without uploading it again.
    if (body.kind == Message::Image && body.remotePath.isEmpty())
        upload(id);
    else
        write(id);
}

// Asks the upload service for a slot, puts the file there, then writes the message with the slot's
// get address. The send stays in m_sends throughout and may end at any point, so each callback
// looks it up again.
void CustomerServiceConnection::upload(const QString &messageId)
{
    // The reference keeps the copy returned by value() alive until the function ends, so it does
    // not depend on the entry in m_sends.
    const Message::Body &body = m_sends.value(messageId).message.body;
    const QFileInfo file(body.localPath);
    if (!file.isFile())
        return finishSend(messageId, QStringLiteral("the image file is missing"));
    // The same type goes into the slot request and the upload itself, as the service may hold the
    // upload to what was announced.
    const QString contentType = QMimeDatabase().mimeTypeForFile(file).name();
    XmlElement request(QStringLiteral("request"), CustomerServiceWire::uploadNamespace);
    request.setAttribute(QStringLiteral("filename"), body.displayName.isEmpty() ? file.fileName() : body.displayName)
        .setAttribute(QStringLiteral("size"), QString::number(file.size()))
        .setAttribute(QStringLiteral("content-type"), contentType);
    const QString service =
        m_options.uploadService.isEmpty() ? QStringLiteral("upload.") + m_options.domain : m_options.uploadService;
    ask(iq(QStringLiteral("get"), service, request), [this, messageId, contentType](const XmlElement &reply) {
        const std::optional<XmlElement> slot = reply.child(QStringLiteral("slot"), CustomerServiceWire::uploadNamespace);
        const std::optional<XmlElement> put = slot ? slot->child(QStringLiteral("put")) : std::nullopt;
        const std::optional<XmlElement> get = slot ? slot->child(QStringLiteral("get")) : std::nullopt;
        // Covers a refused slot and a send that ended meanwhile; in the second case finishSend()
        // finds nothing and does nothing.
        if (!put || !get || !m_sends.contains(messageId))
            return finishSend(messageId, QStringLiteral("the server gives no upload slot: ") + errorCondition(reply));
        QList<QPair<QByteArray, QByteArray>> headers;
        for (const XmlElement &header : put->children()) {
            const QString name = header.attribute(QStringLiteral("name"));
            // The only headers a slot may ask for.
            if (header.name() == QLatin1String("header") &&
                QStringList{QStringLiteral("Authorization"), QStringLiteral("Cookie"), QStringLiteral("Expires")}
                    .contains(name, Qt::CaseInsensitive))
                headers.append({name.toLatin1(), header.text().toUtf8()});
        }
        const QUrl getUrl(get->attribute(QStringLiteral("url")));
        const quint64 serial = m_sends.value(messageId).serial;
        CustomerServiceFiles::upload(
            QUrl(put->attribute(QStringLiteral("url"))), headers, m_sends.value(messageId).message.body.localPath,
            contentType.toLatin1(), *this, [this, messageId, serial, getUrl](const QString &error) {
                auto send = m_sends.find(messageId);
                // The upload can outlast its send. If send 4 failed and the message was sent again
                // as 5, the end of upload 4 finds serial 5 and must not touch it.
                if (send == m_sends.end() || send->serial != serial)
                    return;
                // A finished upload is not enough: the get address is what the desk receives, so
                // it has to be fetchable too.
                if (!error.isNull() || !CustomerServiceFiles::isFetchable(getUrl))
                    return finishSend(messageId, QStringLiteral("the upload failed: ") + error);
                // The slot gives one address, so the full picture also serves as its thumbnail.
                send->message.body.remotePath = getUrl.toString();
                send->message.body.thumbnailRemotePath = getUrl.toString();
                write(messageId);
            });
    });
}

void CustomerServiceConnection::write(const QString &messageId)
{
    // The status stays pending here; it changes when the stream reports the write to written().
    m_stream->send(CustomerServiceWire::write(m_sends.value(messageId).message, serviceAddress()));
}

// Moves a send from pending to delivering once. A repeated call, or an id that is no open send,
// changes nothing, which is what lets marked() call it ahead of the stream.
void CustomerServiceConnection::written(const QString &id)
{
    auto send = m_sends.find(id);
    if (send == m_sends.end() || send->message.status != Message::Status::Pending)
        return;
    send->message.status = Message::Status::Delivering;
    m_client.messageStore()->update(send->message.from, send->message);
    m_client.statusChanged(send->message);
}

void CustomerServiceConnection::marked(const CustomerServiceWire::Marker &marker)
{
    if (marker.kind == CustomerServiceWire::Marker::Received) {
        if (m_sends.contains(marker.messageId)) {
            written(marker.messageId);  // the stream may tell of the write after the receipt
            finishSend(marker.messageId, {});
        } else {
            // The send has already ended here, for instance through a time-out, so only its stored
            // record can be corrected.
            deliveredLate(marker.messageId);
        }
        return;
    }
    // What is left is the mark that a message was shown. It applies to stored messages this
    // account sent, and the delegates hear of it once, as a record already marked is skipped.
    std::optional<Message> shown = m_client.messageStore()->message(m_user, marker.messageId);
    if (!shown || shown->direction != Message::Direction::Send || shown->isReadAcked)
        return;
    shown->isReadAcked = true;
    m_client.messageStore()->update(m_user, *shown);
    m_client.readAcked(*shown);
}

// Turns a failed record into a delivered one. A repeated receipt finds it no longer failed and
// stops. The send's completion has already run with the error, so only the delegates learn of the
// change.
void CustomerServiceConnection::deliveredLate(const QString &messageId)
{
    std::optional<Message> sent = m_client.messageStore()->message(m_user, messageId);
    if (!sent || sent->direction != Message::Direction::Send || sent->status != Message::Status::Failed)
        return;
    sent->status = Message::Status::Succeed;
    m_client.messageStore()->update(m_user, *sent);
    m_client.statusChanged(*sent);
}

// Fails the send only if it is still the one meant: a call for serial 7 does nothing once the
// message is under way again as 8.
void CustomerServiceConnection::failSend(const QString &messageId, quint64 serial, const QString &error)
{
    if (m_sends.value(messageId).serial == serial)
        finishSend(messageId, error);
}

// The one place where an entry leaves m_sends. It is erased before anyone is told, so the callback
// runs once and may send the same message again at once.
void CustomerServiceConnection::finishSend(const QString &messageId, const QString &error)
{
    auto found = m_sends.find(messageId);
    if (found == m_sends.end())
        return;
    Send send = std::move(*found);
    m_sends.erase(found);
    // Success is a null text, not merely an empty one.
    send.message.status = error.isNull() ? Message::Status::Succeed : Message::Status::Failed;
    // The record may have been deleted meanwhile; then it stays deleted.
    if (std::optional<Message> stored = m_client.messageStore()->message(send.message.from, messageId)) {
        // The entry holds the message as it was when the send began. The read mark and `ext` may
        // have changed in the store since, so they are taken from there, or the update would undo
        // them.
        send.message.isReadAcked = stored->isReadAcked;
        send.message.ext = stored->ext;
        m_client.messageStore()->update(send.message.from, send.message);
    }
    m_client.statusChanged(send.message);
    send.done(send.message, error);
}

void CustomerServiceConnection::failSends(const QString &error)
{
    // The ids are copied first, because finishSend() erases entries and its callbacks may add new
    // ones.
    const QStringList ids = m_sends.keys();
    for (const QString &id : ids)
        finishSend(id, error);
}

void CustomerServiceConnection::download(const Message &message, bool thumbnail, MessageDone done)
{
    const QString kind = thumbnail ? QStringLiteral("thumbnail") : QStringLiteral("attachment");
    // The kind is part of the path, which keeps a message's thumbnail and attachment apart.
    const QString target = CustomerServiceFiles::path(message.messageId, kind);
    const QUrl url(thumbnail ? message.body.thumbnailRemotePath : message.body.remotePath);
    CustomerServiceFiles::download(url, target, m_options.maxDownloadBytes, *this, [this, message, thumbnail, target, done](const QString &error) {
        const QString path = error.isNull() ? target : QString();
        const int status = error.isNull() ? Message::Downloaded : Message::DownloadFailed;
        m_client.messageStore()->updateDownload(m_user, message.messageId, thumbnail, status, path);
        // Read again after the update, so `done` gets changes made during the download. If the
        // record is gone, the message as passed in stands in, and the two assignments below give
        // it the outcome as well.
        Message now = m_client.messageStore()->message(m_user, message.messageId).value_or(message);
        (thumbnail ? now.body.thumbnailLocalPath : now.body.localPath) = path;
        (thumbnail ? now.body.thumbnailDownloadStatus : now.body.downloadStatus) = status;
        done(now, error);
    });
}
