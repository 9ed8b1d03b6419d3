#include "platform/chat/XmppStream.h"

#include "platform/chat/StropheSession.h"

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
    return start([=](StropheSession &session) { return session.open(jid, password, host, port, caFile); });
}

bool XmppStream::openUnsigned(const QString &domain, const QString &host, quint16 port, const QString &caFile)
{
    return start([=](StropheSession &session) { return session.openUnsigned(domain, host, port, caFile); });
}

bool XmppStream::start(const std::function<bool(StropheSession &)> &opening)
{
    if (m_thread)
        return false;
    m_thread = std::make_unique<SessionThread>();
    m_session = new StropheSession;
    m_session->moveToThread(m_thread.get());
    connect(m_thread.get(), &QThread::finished, m_session, &QObject::deleteLater);
    connect(m_session, &StropheSession::signedIn, this, [this](bool secured) {
        if (m_closing)
            return;
        m_signedIn = true;
        m_secured = secured;
        emit signedIn();
    });
    connect(m_session, &StropheSession::openedUnsigned, this, [this] {
        if (m_closing)
            return;
        m_openUnsigned = true;
        m_secured = true;
        emit openedUnsigned();
    });
    connect(m_session, &StropheSession::signInFailed, this, &XmppStream::signInFailed);
    connect(m_session, &StropheSession::closed, this, [this] {
        m_open = m_signedIn = m_openUnsigned = m_secured = false;
        emit closed();
    });
    connect(m_session, &StropheSession::received, this, &XmppStream::received);
    connect(m_session, &StropheSession::written, this, &XmppStream::written);
    connect(m_session, &StropheSession::notWritten, this, &XmppStream::notWritten);
    m_thread->start();
    // Connecting itself does not wait on the server; only what follows may.
    QMetaObject::invokeMethod(
        m_session, [this, &opening] { m_open = opening(*m_session); }, Qt::BlockingQueuedConnection);
    return m_open;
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
