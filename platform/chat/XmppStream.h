#pragma once
#include "platform/chat/SessionInbox.h"
#include "platform/chat/XmlElement.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

class StropheSession;

// One XMPP client connection over libstrophe, which runs on a thread of the
// stream's own: its TLS handshake and a server that stalls or hangs up in the
// middle of it hold up nothing of the thread the stream belongs to, nor of
// another stream's. Every stream is secured with STARTTLS (the certificate
// must be trusted and name the domain: an IP address by its IP-address
// names) before anything else is sent; the library picks the SASL
// mechanism, SCRAM before PLAIN. Signals are emitted on the stream's thread, never inside a call.
class XmppStream : public QObject {
    Q_OBJECT
public:
    explicit XmppStream(QObject *parent = nullptr);
    ~XmppStream() override;

    // Starts connecting as `jid` to host:port; false when it cannot start.
    // A host given by its name is looked up on the stream's thread: the call
    // returns true at once, and closed() tells when the stream cannot start.
    // `caFile`, when given, is a PEM file of certificates to trust besides the system's.
    bool open(const QString &jid, const QString &password, const QString &host, quint16 port,
              const QString &caFile = {});
    // Starts connecting to `domain` at host:port without signing in, as in-band
    // registration needs: the stream is secured with STARTTLS (a server that
    // does not offer it is left), then openedUnsigned() tells that stanzas
    // may be sent. False when it cannot start.
    bool openUnsigned(const QString &domain, const QString &host, quint16 port, const QString &caFile = {});
    // Closes once everything queued has been written; a connection not yet
    // signed in (or opened) is cut off at once, a handshake under way included.
    void close();

    bool isOpen() const;      // connecting or signed in
    bool isSignedIn() const;  // authenticated and bound
    bool isSecured() const;

    // Queues a stanza. One with an "id" attribute is reported by written()
    // once it has left for the server, or by notWritten() when it cannot.
    void send(const XmlElement &stanza);

    // However fast the server writes, the thread's event loop turns between
    // handing over batches of at most this many stanzas and events.
    static constexpr int deliveriesPerTurn = 256;

signals:
    void signedIn();
    void openedUnsigned();
    void signInFailed();  // the server refused the credentials
    void closed();
    void received(const XmlElement &stanza);
    void written(const QString &id);
    void notWritten(const QString &id);

private:
    bool start(const QString &host, std::function<bool(StropheSession &)> opening);
    // Emits `emission` on the next turn of this thread's event loop.
    void later(std::function<void()> emission);
    // Hands over what the session put in the inbox, at most `turnMs` or
    // `deliveriesPerTurn` a turn of this thread's event loop.
    void takeDeliveries();
    void handle(const SessionInbox::Delivery &delivery);

    std::unique_ptr<QThread> m_thread;
    StropheSession *m_session = nullptr;  // lives on m_thread
    std::shared_ptr<SessionInbox> m_inbox;
    static constexpr qint64 turnMs = 8;
    QList<SessionInbox::Delivery> m_taken;  // taken from the inbox, not yet handed over
    // As the session last told, or as close() left it.
    bool m_open = false;
    bool m_signedIn = false;
    bool m_openUnsigned = false;  // secured, not signed in, stanzas may go
    bool m_secured = false;
    bool m_closing = false;
};
