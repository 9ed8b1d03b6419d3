#include "platform/chat/XmppStream.h"

#include "platform/chat/StropheSession.h"

#include <QElapsedTimer>
#include <QPointer>

#include <utility>

#include <arpa/inet.h>
#include <pthread.h>
#include <signal.h>

namespace {

// A session's thread. A write to a socket that the server has closed (during
// the TLS handshake, for one) fails there with EPIPE instead of ending the
// process: SIGPIPE, raised for the writing thread, stays blocked on it.
class SessionThread : public QThread {
public:
    SessionThread() { setObjectName(QStringLiteral("chat session")); }

protected:
    void run() override
    {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        exec();
    }
};

// An IPv4 or IPv6 address, which connecting does not look up.
bool isAddress(const QString &host)
{
    const QByteArray text = host.toUtf8();
    in6_addr parsed;
    return inet_pton(AF_INET, text.constData(), &parsed) == 1 || inet_pton(AF_INET6, text.constData(), &parsed) == 1;
}

}  // namespace

XmppStream::XmppStream(QObject *parent) : QObject(parent) {}

XmppStream::~XmppStream()
{
    if (!m_thread)
        return;
    m_session->disconnect(this);
    m_session->abort();
    m_thread->quit();
    m_thread->wait();  // the session is deleted on its thread as it finishes
}

bool XmppStream::open(const QString &jid, const QString &password, const QString &host, quint16 port,
                      const QString &caFile)
{
    return start(host, [=](StropheSession &session) { return session.open(jid, password, host, port, caFile); });
}

bool XmppStream::openUnsigned(const QString &domain, const QString &host, quint16 port, const QString &caFile)
{
    return start(host, [=](StropheSession &session) { return session.openUnsigned(domain, host, port, caFile); });
}

bool XmppStream::start(const QString &host, std::function<bool(StropheSession &)> opening)
{
    if (m_thread)
        return false;
    m_thread = std::make_unique<SessionThread>();
    m_inbox = std::make_shared<SessionInbox>();
    m_session = new StropheSession(m_inbox);
    m_session->moveToThread(m_thread.get());
    connect(m_thread.get(), &QThread::finished, m_session, &QObject::deleteLater);
    connect(m_session, &StropheSession::deliveriesWaiting, this, &XmppStream::takeDeliveries);
    m_thread->start();
    // A host given by its name is looked up as the session connects, which
    // may take long: this thread does not wait, and a failure closes the stream.
    if (!isAddress(host)) {
        m_open = true;
        QMetaObject::invokeMethod(m_session, [session = m_session, opening = std::move(opening)] {
            if (!opening(*session))
                session->notOpened();
        });
        return true;
    }
    // Connecting to an address does not wait on the server; only what follows may.
    QMetaObject::invokeMethod(
        m_session, [this, &opening] { m_open = opening(*m_session); }, Qt::BlockingQueuedConnection);
    return m_open;
}

void XmppStream::takeDeliveries()
{
    QElapsedTimer turn;
    turn.start();
    // What was handed over is freed on the session's thread, not on this one.
    QList<SessionInbox::Delivery> spent;
    const auto freeSpent = [&] {
        if (!spent.isEmpty())
            QMetaObject::invokeMethod(m_session, [spent = std::exchange(spent, {})] {});
    };
    for (int handed = 1;; ++handed) {
        if (m_taken.isEmpty()) {
            m_taken = m_inbox->take();
            if (m_taken.isEmpty())
                return freeSpent();
            if (m_inbox->releaseReading())
                QMetaObject::invokeMethod(m_session, &StropheSession::resumeReading);
        }
        const QPointer<XmppStream> alive(this);
        spent.append(m_taken.takeFirst());
        handle(spent.last());
        if (!alive)
            return;  // a receiver deleted the stream
        if (handed == deliveriesPerTurn || turn.elapsed() >= turnMs) {
            // The rest on a later turn: the thread's other events come first.
            QMetaObject::invokeMethod(this, &XmppStream::takeDeliveries, Qt::QueuedConnection);
            return freeSpent();
        }
    }
}

void XmppStream::handle(const SessionInbox::Delivery &delivery)
{
    using Kind = SessionInbox::Delivery::Kind;
    switch (delivery.kind) {
    case Kind::SignedIn:
        if (m_closing)
            return;
        m_signedIn = true;
        m_secured = delivery.secured;
        emit signedIn();
        return;
    case Kind::OpenedUnsigned:
        if (m_closing)
            return;
        m_openUnsigned = true;
        m_secured = true;
        emit openedUnsigned();
        return;
    case Kind::SignInFailed:
        emit signInFailed();
        return;
    case Kind::Closed:
        m_open = m_signedIn = m_openUnsigned = m_secured = false;
        emit closed();
        return;
    case Kind::Received:
        emit received(*delivery.stanza);
        return;
    case Kind::Written:
        emit written(delivery.id);
        return;
    case Kind::NotWritten:
        emit notWritten(delivery.id);
        return;
    }
}

void XmppStream::close()
{
    m_signedIn = false;
    m_openUnsigned = false;
    if (!m_session || m_closing)
        return;
    m_closing = true;
    m_session->abortUnlessEstablished();
    QMetaObject::invokeMethod(m_session, [session = m_session] { session->close(); });
}

bool XmppStream::isOpen() const { return m_open; }

bool XmppStream::isSignedIn() const { return m_signedIn; }

bool XmppStream::isSecured() const { return m_secured; }

void XmppStream::send(const XmlElement &stanza)
{
    const QString id = stanza.attribute(QStringLiteral("id"));
    if (!m_signedIn && !m_openUnsigned) {
        if (!id.isEmpty())
            later([this, id] { emit notWritten(id); });
        return;
    }
    QMetaObject::invokeMethod(m_session, [session = m_session, xml = stanza.toXml(), id] { session->send(xml, id); });
}

void XmppStream::later(std::function<void()> emission)
{
    QMetaObject::invokeMethod(this, std::move(emission), Qt::QueuedConnection);
}
