#pragma once
#include "platform/chat/SessionInbox.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <memory>

struct _xmpp_ctx_t;
struct _xmpp_conn_t;
struct _xmpp_log_t;

// One libstrophe connection, driven by the event loop of the thread it lives
// on: its socket is watched with socket notifiers and its timed handlers run
// on a timer. libstrophe's STARTTLS handshake waits on the socket until it
// ends, so this thread is XmppStream's own and never the main one. What it
// reads and what becomes of the connection go to `inbox`, in order.
class StropheSession : public QObject {
    Q_OBJECT
public:
    explicit StropheSession(std::shared_ptr<SessionInbox> inbox);
    ~StropheSession() override;

    // XmppStream's operations, called on the session's thread.
    bool open(const QString &jid, const QString &password, const QString &host, quint16 port, const QString &caFile);
    bool openUnsigned(const QString &domain, const QString &host, quint16 port, const QString &caFile);
    void close();
    // An open or openUnsigned that returned false, told as the stream's end.
    void notOpened();
    void send(const QByteArray &xml, const QString &id);
    // Reads again once the stream has taken what held the reading.
    void resumeReading();

    // From any thread: cuts the connection off at once, a handshake under way
    // included; unless it is established, for abortUnlessEstablished().
    void abort();
    void abortUnlessEstablished();

signals:
    // Emitted inside libstrophe's callbacks: connect it across threads only.
    void deliveriesWaiting();

private:
    friend struct StropheCallbacks;

    void pump(int rounds);
    void watchSocket(int fd);
    void refreshWatch();
    void failPending();
    void deliver(SessionInbox::Delivery delivery);
    bool prepare(const QString &jid, const QString &caFile);
    // After xmpp_connect_*: false when it failed, else the session runs.
    bool started(int connectResult, const QString &host, quint16 port);
    bool isOpen() const;
    void forgetSocket();

    std::shared_ptr<SessionInbox> m_inbox;
    std::unique_ptr<_xmpp_log_t> m_logger;
    _xmpp_ctx_t *m_ctx = nullptr;
    _xmpp_conn_t *m_conn = nullptr;
    bool m_signedIn = false;
    bool m_openUnsigned = false;  // secured, not signed in, stanzas may go
    bool m_authRefused = false;
    bool m_connectPending = false;
    std::unique_ptr<QSocketNotifier> m_readWatch;
    std::unique_ptr<QSocketNotifier> m_writeWatch;
    QTimer m_timedHandlers{this};
    QStringList m_pending;  // ids queued, not yet written

    // A second descriptor of the socket, for abort() from other threads: it
    // stays valid until the session lets it go, whatever libstrophe closes.
    QMutex m_socketMutex;
    int m_abortSocket = -1;
    std::atomic<bool> m_established{false};
};
