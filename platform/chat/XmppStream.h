#pragma once
#include "platform/chat/XmlElement.h"

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

struct _xmpp_ctx_t;
struct _xmpp_conn_t;
struct _xmpp_log_t;

// One XMPP client connection over libstrophe, driven from the Qt event loop:
// its socket is watched with socket notifiers and its timed handlers run on a
// timer. Every stream is secured with STARTTLS (the certificate must be
// trusted) before anything else is sent; the library picks the SASL
// mechanism, SCRAM before PLAIN.
// Signals are emitted on the main thread, outside libstrophe's callbacks.
class XmppStream : public QObject {
    Q_OBJECT
public:
    explicit XmppStream(QObject *parent = nullptr);
    ~XmppStream() override;

    // Starts connecting as `jid` to host:port; false when it cannot start.
    // `caFile`, when given, is a PEM file of certificates to trust besides the system's.
    bool open(const QString &jid, const QString &password, const QString &host, quint16 port,
              const QString &caFile = {});
    // Starts connecting to `domain` at host:port without signing in, as in-band
    // registration needs: the stream is secured with STARTTLS (a server that
    // does not offer it is left), then openedUnsigned() tells that stanzas
    // may be sent. False when it cannot start.
    bool openUnsigned(const QString &domain, const QString &host, quint16 port, const QString &caFile = {});
    // Closes once everything queued has been written.
    void close();

    bool isOpen() const;      // connecting or signed in
    bool isSignedIn() const;  // authenticated and bound
    bool isSecured() const;

    // Queues a stanza. One with an "id" attribute is reported by written()
    // once it has left for the server, or by notWritten() when it cannot.
    void send(const XmlElement &stanza);

signals:
    void signedIn();
    void openedUnsigned();
    void signInFailed();  // the server refused the credentials
    void closed();
    void received(const XmlElement &stanza);
    void written(const QString &id);
    void notWritten(const QString &id);

private:
    friend struct XmppStreamCallbacks;

    void pump(int rounds);
    void watchSocket(int fd);
    void refreshWatch();
    // Queues a signal for the next turn of the event loop.
    void later(std::function<void()> emission);
    void emitQueued();
    void failPending();
    bool prepare(const QString &jid, const QString &caFile);
    // After xmpp_connect_*: false when it failed, else the stream runs.
    bool started(int connectResult, const QString &host, quint16 port);

    std::unique_ptr<_xmpp_log_t> m_logger;
    _xmpp_ctx_t *m_ctx = nullptr;
    _xmpp_conn_t *m_conn = nullptr;
    bool m_signedIn = false;
    bool m_openUnsigned = false;  // secured, not signed in, stanzas may go
    bool m_authRefused = false;
    bool m_connectPending = false;
    std::unique_ptr<QSocketNotifier> m_readWatch;
    std::unique_ptr<QSocketNotifier> m_writeWatch;
    QTimer m_timedHandlers;
    QStringList m_pending;  // ids queued, not yet written
    std::vector<std::function<void()>> m_emissions;
};
