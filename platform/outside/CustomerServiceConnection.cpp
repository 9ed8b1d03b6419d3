#include "platform/outside/CustomerServiceConnection.h"

#include "platform/chat/ChatAddress.h"
#include "platform/chat/XmppStream.h"
#include "platform/core/Clock.h"
#include "platform/outside/CustomerServiceWire.h"
#include "platform/outside/ServiceMessageStore.h"

#include <QUuid>

namespace {

const QString resource = QStringLiteral("service");
constexpr int reconnectDelayMs = 5000;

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
    m_timeout.setInterval(20000);
    connect(&m_timeout, &QTimer::timeout, this, [this] { finishSignIn(QStringLiteral("the server does not answer")); });
    m_reconnect.setSingleShot(true);
    m_reconnect.setInterval(reconnectDelayMs);
    connect(&m_reconnect, &QTimer::timeout, this, [this] {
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

QString CustomerServiceConnection::serviceAddress() const
{
    return m_options.serviceAccount + QLatin1Char('@') + m_options.host;
}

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

void CustomerServiceConnection::signIn()
{
    if (m_stream) {
        m_stream->disconnect(this);
        m_stream->close();
        m_stream->deleteLater();
    }
    m_token.clear();
    m_answers.clear();
    const std::optional<QString> address = ChatAddress::make(m_user, m_options.host, resource);
    m_stream = new XmppStream(this);
    connect(m_stream, &XmppStream::signedIn, this, &CustomerServiceConnection::signedIn);
    connect(m_stream, &XmppStream::signInFailed, this, [this] {
        m_wanted = false;
        finishSignIn(QStringLiteral("the server refused the user name or password"));
    });
    connect(m_stream, &XmppStream::closed, this, &CustomerServiceConnection::closed);
    connect(m_stream, &XmppStream::received, this, &CustomerServiceConnection::received);
    if (!address || !m_stream->open(*address, m_password, m_options.host, m_options.port, m_options.caFile)) {
        unreachable();
        return;
    }
    m_timeout.start();
}

void CustomerServiceConnection::signedIn()
{
    ask(iq(QStringLiteral("get"), m_options.host, XmlElement(QStringLiteral("query"), CustomerServiceWire::tokenNamespace)),
        [this](const XmlElement &reply) {
            if (const std::optional<XmlElement> query = reply.child(QStringLiteral("query")))
                m_token = query->child(QStringLiteral("token")) ? query->child(QStringLiteral("token"))->text() : QString();
            ask(iq(QStringLiteral("get"), m_options.host,
                   XmlElement(QStringLiteral("query"), CustomerServiceWire::pushNamespace)),
                [this](const XmlElement &pushReply) {
                    CustomerServiceClient::PushOptions push;
                    if (const std::optional<XmlElement> query = pushReply.child(QStringLiteral("query")))
                        push.displayStyle = query->attribute(QStringLiteral("display-style")).toInt();
                    // Presence last: the desk then sends what it kept for this visitor.
                    m_stream->send(XmlElement(QStringLiteral("presence")));
                    if (m_inactive)
                        m_stream->send(XmlElement(QStringLiteral("inactive"), QStringLiteral("urn:xmpp:csi:0")));
                    m_client.setSignedIn(m_user, m_token, push);
                    finishSignIn({});
                });
        });
}

void CustomerServiceConnection::finishSignIn(const QString &error)
{
    m_timeout.stop();
    if (const Done done = std::exchange(m_signInDone, {}))
        done(error);
}

void CustomerServiceConnection::closed()
{
    m_answers.clear();
    unreachable();
}

void CustomerServiceConnection::unreachable()
{
    if (m_signInDone) {
        finishSignIn(QStringLiteral("server is not reachable"));
        m_wanted = m_keepTrying;
    }
    if (m_wanted)
        m_reconnect.start();
}

void CustomerServiceConnection::registerUser(const QString &user, const QString &password, Done done)
{
    if (m_registration)
        m_registration->deleteLater();
    auto *stream = new XmppStream(this);
    m_registration = stream;
    auto finish = [this, stream, done](const QString &error) {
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
        XmlElement request = iq(QStringLiteral("set"), m_options.host, query);
        request.setAttribute(QStringLiteral("id"), QStringLiteral("register-%1").arg(++m_nextId));
        stream->send(request);
    });
    connect(stream, &XmppStream::received, this, [finish](const XmlElement &stanza) {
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
    if (!ChatAddress::nodeprep(user) ||
        !stream->openUnsigned(m_options.host, m_options.host, m_options.port, m_options.caFile)) {
        finish(ChatAddress::nodeprep(user) ? QStringLiteral("server is not reachable")
                                           : QStringLiteral("the user name is not allowed"));
        return;
    }
    QTimer::singleShot(m_timeout.interval(), stream, [finish] { finish(QStringLiteral("the server does not answer")); });
}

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
    stream->disconnect(this);
    m_answers.clear();
    if (!stream->isSignedIn()) {
        stream->close();
        stream->deleteLater();
        done({});
        return;
    }
    if (unbindDeviceToken) {
        XmlElement unbind = iq(QStringLiteral("set"), m_options.host,
                               XmlElement(QStringLiteral("unbind"), CustomerServiceWire::pushNamespace));
        unbind.setAttribute(QStringLiteral("id"), QStringLiteral("unbind-%1").arg(++m_nextId));
        stream->send(unbind);
    }
    XmlElement unavailable(QStringLiteral("presence"));
    unavailable.setAttribute(QStringLiteral("type"), QStringLiteral("unavailable"));
    stream->send(unavailable);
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
    ask(iq(QStringLiteral("set"), m_options.host, query), [this, style, done](const XmlElement &reply) {
        if (reply.attribute(QStringLiteral("type")) != QLatin1String("result"))
            return done(QStringLiteral("refused: ") + errorCondition(reply));
        m_client.setSignedIn(m_user, m_token, {style});
        done({});
    });
}

void CustomerServiceConnection::setInactive(bool inactive)
{
    m_inactive = inactive;
    if (m_stream && m_stream->isSignedIn())
        m_stream->send(XmlElement(inactive ? QStringLiteral("inactive") : QStringLiteral("active"),
                                  QStringLiteral("urn:xmpp:csi:0")));
}

void CustomerServiceConnection::ask(XmlElement request, std::function<void(const XmlElement &)> answer)
{
    const QString id = QStringLiteral("ask-%1").arg(++m_nextId);
    request.setAttribute(QStringLiteral("id"), id);
    m_answers.insert(id, std::move(answer));
    m_stream->send(request);
}

void CustomerServiceConnection::received(const XmlElement &stanza)
{
    if (stanza.name() == QLatin1String("iq")) {
        const QString type = stanza.attribute(QStringLiteral("type"));
        if (type != QLatin1String("result") && type != QLatin1String("error"))
            return;
        if (const auto answer = m_answers.take(stanza.attribute(QStringLiteral("id"))))
            answer(stanza);
        return;
    }
    if (stanza.name() == QLatin1String("message"))
        receivedMessage(stanza);
}

void CustomerServiceConnection::receivedMessage(const XmlElement &stanza)
{
    std::optional<CustomerServiceMessage> message =
        CustomerServiceWire::read(stanza, serviceAddress(), Clock::nowMs());
    if (!message)
        return;
    if (message->messageId.isEmpty())
        message->messageId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    message->to = m_user;
    if (message->action.isEmpty() && !m_client.m_store->add(m_user, *message))
        return;  // had it already
    m_client.received(*message);
}
