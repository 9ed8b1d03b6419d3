/*
 * Runs one XMPP connection on libstrophe from a Qt event loop. prepare() makes the connection,
 * open() or openUnsigned() starts it, and started() adds the stanza handler and the timer; from
 * then on the notifiers and the timer call pump(), which lets libstrophe read, write and call back
 * into StropheCallbacks. The callbacks set the session's flags and put what happened into the
 * inbox through deliver(). abort() and abortUnlessEstablished() may come from other threads, so
 * the second descriptor has a mutex and `m_established` is atomic.
 */
#include "platform/chat/StropheSession.h"

#include "platform/chat/XmlElement.h"
#include "platform/chat/strophe/StanzaBounds.h"

#include "platform/core/LazyLibrary.h"

#include <strophe.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <utility>

namespace {

using Delivery = SessionInbox::Delivery;
using Kind = Delivery::Kind;

// libstrophe, loaded with the first stream.
struct StropheFunctions {
    LazyLibrary library{TAVORAN_STROPHE_MODULE, -1};
    TAVORAN_LAZY_FUNCTION(library, tavoran_strophe_stanza_refused)
    TAVORAN_LAZY_FUNCTION(library, xmpp_conn_is_disconnected)
    TAVORAN_LAZY_FUNCTION(library, xmpp_conn_is_secured)
    TAVORAN_LAZY_FUNCTION(library, xmpp_conn_new)
    TAVORAN_LAZY_FUNCTION(library, xmpp_conn_open_stream_default)
    TAVORAN_LAZY_FUNCTION(library, xmpp_conn_release)
    TAVORAN_LAZY_FUNCTION(library, xmpp_conn_send_queue_len)
    TAVORAN_LAZY_FUNCTION(library, xmpp_conn_set_cafile)
    TAVORAN_LAZY_FUNCTION(library, xmpp_conn_set_flags)
    TAVORAN_LAZY_FUNCTION(library, xmpp_conn_set_jid)
    TAVORAN_LAZY_FUNCTION(library, xmpp_conn_set_pass)
    TAVORAN_LAZY_FUNCTION(library, xmpp_conn_set_sockopt_callback)
    TAVORAN_LAZY_FUNCTION(library, xmpp_conn_tls_start)
    TAVORAN_LAZY_FUNCTION(library, xmpp_connect_client)
    TAVORAN_LAZY_FUNCTION(library, xmpp_connect_raw)
    TAVORAN_LAZY_FUNCTION(library, xmpp_ctx_free)
    TAVORAN_LAZY_FUNCTION(library, xmpp_ctx_new)
    TAVORAN_LAZY_FUNCTION(library, xmpp_disconnect)
    TAVORAN_LAZY_FUNCTION(library, xmpp_free)
    TAVORAN_LAZY_FUNCTION(library, xmpp_handler_add)
    TAVORAN_LAZY_FUNCTION(library, xmpp_initialize)
    TAVORAN_LAZY_FUNCTION(library, xmpp_run_once)
    TAVORAN_LAZY_FUNCTION(library, xmpp_send)
    TAVORAN_LAZY_FUNCTION(library, xmpp_stanza_get_child_by_name_and_ns)
    TAVORAN_LAZY_FUNCTION(library, xmpp_stanza_get_name)
    TAVORAN_LAZY_FUNCTION(library, xmpp_stanza_new)
    TAVORAN_LAZY_FUNCTION(library, xmpp_stanza_new_from_string)
    TAVORAN_LAZY_FUNCTION(library, xmpp_stanza_release)
    TAVORAN_LAZY_FUNCTION(library, xmpp_stanza_set_name)
    TAVORAN_LAZY_FUNCTION(library, xmpp_stanza_set_ns)
    TAVORAN_LAZY_FUNCTION(library, xmpp_stanza_to_text)
};

StropheFunctions &strophe()
{
    static StropheFunctions functions;
    return functions;
}

// libstrophe hands the new socket to a callback that has no user data; a
// session's thread has no other.
thread_local StropheSession *threadSession = nullptr;

// How often libstrophe's timed handlers (connect and close time-outs) get to run.
constexpr int timedHandlerPeriodMs = 250;
// One read takes at most 4 KiB; four take a whole TLS record that may already be decrypted.
constexpr int roundsPerReadEvent = 4;

// What the log says of a stanza past a bound; null for one within them.
const char *refusedBound(int refusal)
{
    switch (refusal) {
    case tavoran_stanza_too_deep:
        return "nested too deep";
    case tavoran_stanza_too_long:
        return "too long";
    case tavoran_stanza_too_many_elements:
        return "of too many elements";
    default:
        return nullptr;
    }
}

}  // namespace

// The C functions libstrophe calls, on the session's thread, while it connects or runs. For the
// stanza handlers features(), proceed() and stanza() the return value matters: 1 keeps the handler
// registered, 0 removes it.
struct StropheCallbacks {
    static void connection(xmpp_conn_t *, xmpp_conn_event_t event, int error, xmpp_stream_error_t *, void *self)
    {
        auto *session = static_cast<StropheSession *>(self);
        if (event == XMPP_CONN_CONNECT) {
            session->m_signedIn = true;
            session->m_established = true;
            session->deliver(Delivery(Kind::SignedIn, bool(strophe().xmpp_conn_is_secured(session->m_conn))));
            return;
        }
        if (event == XMPP_CONN_RAW_CONNECT)
            return;
        session->forgetSocket();
        // Worked out before `m_signedIn` is cleared below, since an authentication error means a
        // refused sign-in only for a stream that is not signed in.
        const bool refused = !session->m_signedIn && session->m_authRefused;
        session->m_signedIn = false;
        session->m_openUnsigned = false;
        if (error)
            qWarning("chat: connection closed: %s", std::strerror(error));
        // The order is what the inbox's reader sees: first the ids that were not written, then a
        // refused sign-in, and Closed last.
        session->failPending();
        if (refused)
            session->deliver(Delivery(Kind::SignInFailed));
        session->deliver(Delivery(Kind::Closed));
    }

    // The connection of openUnsigned(): the stream is opened by hand.
    static void unsignedConnection(xmpp_conn_t *conn, xmpp_conn_event_t event, int error,
                                   xmpp_stream_error_t *streamError, void *self)
    {
        if (event == XMPP_CONN_RAW_CONNECT) {
            strophe().xmpp_conn_open_stream_default(conn);
            return;
        }
        // On a good connection this event comes twice: for the plain stream, then for the one
        // opened anew over TLS. features() removes itself each time by returning 0, so each stream
        // registers it again.
        if (event == XMPP_CONN_CONNECT) {
            strophe().xmpp_handler_add(conn, features, XMPP_NS_STREAMS, "features", nullptr, self);
            return;
        }
        connection(conn, event, error, streamError, self);
    }

    static int features(xmpp_conn_t *conn, xmpp_stanza_t *stanza, void *self)
    {
        auto *session = static_cast<StropheSession *>(self);
        // The second pass, over TLS: the stream is usable without signing in. The first pass falls
        // through and asks for STARTTLS.
        if (strophe().xmpp_conn_is_secured(conn)) {
            session->m_openUnsigned = true;
            session->m_established = true;
            session->deliver(Delivery(Kind::OpenedUnsigned));
            return 0;
        }
        xmpp_stanza_t *starttls = strophe().xmpp_stanza_get_child_by_name_and_ns(stanza, "starttls", XMPP_NS_TLS);
        if (!starttls) {
            qWarning("chat: the server offers no TLS; nothing is sent in the clear");
            strophe().xmpp_disconnect(conn);
            return 0;
        }
        // Registered before the request goes out, so the answer finds it waiting. It filters on
        // the namespace alone, so a "failure" answer reaches proceed() as well and ends the
        // connection there.
        strophe().xmpp_handler_add(conn, proceed, XMPP_NS_TLS, nullptr, nullptr, self);
        xmpp_stanza_t *start = strophe().xmpp_stanza_new(session->m_ctx);
        strophe().xmpp_stanza_set_name(start, "starttls");
        strophe().xmpp_stanza_set_ns(start, XMPP_NS_TLS);
        strophe().xmpp_send(conn, start);
        // xmpp_send does not take over the caller's reference, so it is given back here.
        strophe().xmpp_stanza_release(start);
        return 0;
    }

    static int proceed(xmpp_conn_t *conn, xmpp_stanza_t *stanza, void *)
    {
        // XMPP starts a new stream after the TLS handshake, hence the second opening.
        // xmpp_conn_tls_start returns 0 on success and waits for the handshake, which abort() can
        // cut short.
        if (std::strcmp(strophe().xmpp_stanza_get_name(stanza), "proceed") == 0
            && strophe().xmpp_conn_tls_start(conn) == 0)
            strophe().xmpp_conn_open_stream_default(conn);
        else
            strophe().xmpp_disconnect(conn);  // a failed handshake spoils the connection
        return 0;
    }

    static int stanza(xmpp_conn_t *, xmpp_stanza_t *stanza, void *self)
    {
        auto *session = static_cast<StropheSession *>(self);
        char *text = nullptr;
        size_t length = 0;
        if (strophe().xmpp_stanza_to_text(stanza, &text, &length) != XMPP_EOK)
            return 1;
        // The QByteArray copies the text, so libstrophe's buffer can be freed right after. A
        // stanza that does not parse is dropped, and the handler stays for the next.
        std::optional<XmlElement> element = XmlElement::parse(QByteArray(text, qsizetype(length)));
        strophe().xmpp_free(session->m_ctx, text);
        if (element)
            session->deliver(Delivery(std::move(*element)));
        return 1;
    }

    static int socket(xmpp_conn_t *, void *socket)
    {
        const int fd = *static_cast<int *>(socket);
        // A program the app starts (a link handed to the desktop) takes no
        // copy of the connection with it, which would keep it open past the app.
        ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
        // This runs inside the xmpp_connect_* call, so the notifiers and the descriptor for
        // abort() exist before started() is reached.
        if (threadSession)
            threadSession->watchSocket(fd);
        return 0;
    }

    // Only warnings and errors are passed on: the debug level carries the
    // stream's raw data, authentication included.
    static void log(void *self, xmpp_log_level_t level, const char *area, const char *message)
    {
        if (level < XMPP_LEVEL_WARN)
            return;
        auto *session = static_cast<StropheSession *>(self);
        // connection() reads this flag when the stream ends, to tell a refused sign-in from a lost
        // connection. Warnings of the same area do not set it.
        if (level == XMPP_LEVEL_ERROR && std::strcmp(area, "auth") == 0 && !session->m_signedIn)
            session->m_authRefused = true;
        qWarning("chat: %s: %s", area, message);
    }
};

StropheSession::StropheSession(std::shared_ptr<SessionInbox> inbox) : m_inbox(std::move(inbox))
{
    if (!strophe().library.loaded())
        return;  // no session opens
    // A function's static is initialised once per process, even with several threads here at once,
    // so xmpp_initialize runs a single time however many sessions are made.
    static const bool initialized = (strophe().xmpp_initialize(), true);
    Q_UNUSED(initialized);
    m_logger = std::make_unique<xmpp_log_t>(xmpp_log_t{StropheCallbacks::log, this});
    // The context keeps a pointer to the logger, so `m_logger` must outlive it; the destructor
    // frees the context before the members go.
    m_ctx = strophe().xmpp_ctx_new(nullptr, m_logger.get());
    m_timedHandlers.setInterval(timedHandlerPeriodMs);
    connect(&m_timedHandlers, &QTimer::timeout, this, [this] { pump(1); });
}

StropheSession::~StropheSession()
{
    // The connection belongs to the context, so it is released first.
    if (m_conn)
        strophe().xmpp_conn_release(m_conn);  // closes the socket
    forgetSocket();
    if (m_ctx)
        strophe().xmpp_ctx_free(m_ctx);
    if (threadSession == this)
        threadSession = nullptr;
}

bool StropheSession::prepare(const QString &jid, const QString &caFile)
{
    // `m_conn` is reset nowhere, so a session opens at most once, even if that attempt failed.
    // Without the library there is no context, and every open returns false.
    if (m_conn || !m_ctx)
        return false;
    // Set before connecting, because the socket callback fires during the connect call and finds
    // the session only through this variable.
    threadSession = this;
    m_conn = strophe().xmpp_conn_new(m_ctx);
    strophe().xmpp_conn_set_jid(m_conn, jid.toUtf8().constData());
    if (!caFile.isEmpty())
        strophe().xmpp_conn_set_cafile(m_conn, caFile.toUtf8().constData());
    strophe().xmpp_conn_set_sockopt_callback(m_conn, StropheCallbacks::socket);
    return true;
}

bool StropheSession::open(const QString &jid, const QString &password, const QString &host, quint16 port,
                          const QString &caFile)
{
    if (!prepare(jid, caFile))
        return false;
    strophe().xmpp_conn_set_pass(m_conn, password.toUtf8().constData());
    // The password never goes in the clear: without STARTTLS the stream is left before signing in.
    strophe().xmpp_conn_set_flags(m_conn, XMPP_CONN_FLAG_MANDATORY_TLS);
    // The connect call is an argument, so it is finished, socket callback included, before
    // started() runs.
    return started(strophe().xmpp_connect_client(m_conn, host.toUtf8().constData(), port,
                                                  StropheCallbacks::connection, this),
                   host, port);
}

bool StropheSession::openUnsigned(const QString &domain, const QString &host, quint16 port, const QString &caFile)
{
    if (!prepare(domain, caFile))
        return false;
    return started(
        strophe().xmpp_connect_raw(m_conn, host.toUtf8().constData(), port, StropheCallbacks::unsignedConnection,
                                   this),
        host, port);
}

bool StropheSession::started(int connectResult, const QString &host, quint16 port)
{
    if (connectResult != XMPP_EOK) {
        qWarning("chat: cannot connect to %s:%u", qPrintable(host), port);
        return false;
    }
    // Stanzas are read in xmpp_run_once, so the handler is in place before the first pump.
    strophe().xmpp_handler_add(m_conn, StropheCallbacks::stanza, nullptr, nullptr, nullptr, this);
    m_timedHandlers.start();
    pump(1);
    return true;
}

void StropheSession::close()
{
    // Cleared first, so send() refuses stanzas from now on. The disconnect itself is finished by
    // later pumps, and Closed is delivered from the connection callback.
    m_signedIn = false;
    m_openUnsigned = false;
    if (isOpen())
        strophe().xmpp_disconnect(m_conn);
    refreshWatch();
}

void StropheSession::notOpened()
{
    failPending();
    deliver(Delivery(Kind::Closed));
}

// Also true while the connection is still being made; whether stanzas may go is told by
// `m_signedIn` and `m_openUnsigned`.
bool StropheSession::isOpen() const { return m_conn && !strophe().xmpp_conn_is_disconnected(m_conn); }

void StropheSession::send(const QByteArray &xml, const QString &id)
{
    // Null when the stream may not carry stanzas yet or any more, and also when libstrophe cannot
    // parse `xml`; both end as NotWritten for a stanza with an id.
    xmpp_stanza_t *queued =
        m_signedIn || m_openUnsigned ? strophe().xmpp_stanza_new_from_string(m_ctx, xml.constData()) : nullptr;
    if (!queued) {
        if (!id.isEmpty())
            deliver({Kind::NotWritten, id});
        return;
    }
    strophe().xmpp_send(m_conn, queued);
    strophe().xmpp_stanza_release(queued);
    // Queued is not written: the id waits here until pump() finds the send queue empty, or
    // failPending() reports it lost.
    if (!id.isEmpty())
        m_pending.append(id);
    refreshWatch();
}

void StropheSession::abort()
{
    // The lock keeps the session from closing the descriptor between the check and the shutdown,
    // when its number could already belong to another file. shutdown() acts on the connection
    // itself, so libstrophe's own descriptor sees the end too and a waiting handshake wakes up.
    QMutexLocker lock(&m_socketMutex);
    if (m_abortSocket >= 0)
        ::shutdown(m_abortSocket, SHUT_RDWR);
}

void StropheSession::abortUnlessEstablished()
{
    // Set at sign-in or when an unsigned stream opens, and not cleared afterwards: from then on
    // this does nothing.
    if (!m_established)
        abort();
}

// Gives libstrophe `rounds` turns, then reports what was written and adjusts the notifiers. The
// time-out of 0 keeps a turn from waiting for the socket. Four turns of 4 KiB make 16 KiB, the
// largest TLS record.
void StropheSession::pump(int rounds)
{
    for (int i = 0; i < rounds && m_conn; ++i) {
        strophe().xmpp_run_once(m_ctx, 0);
        if (const char *bound = refusedBound(strophe().tavoran_strophe_stanza_refused()); bound && isOpen()) {
            qWarning("chat: the server sent a stanza %s; the connection is cut", bound);
            abort();  // a server that sends such a stanza is not waited on to close the stream
        }
    }
    // Ids are reported together once the whole queue is out: with "a" and "b" queued, a length of
    // 1 reports neither and 0 reports both, in order. If a turn above ended the connection,
    // failPending() has already emptied the list, so no id is reported twice.
    if (m_conn && strophe().xmpp_conn_send_queue_len(m_conn) == 0) {
        for (const QString &id : std::exchange(m_pending, {}))
            deliver({Kind::Written, id});
    }
    refreshWatch();
    // Checked after refreshWatch(), which drops the notifier of a closed connection.
    // resumeReading() switches it on again.
    if (m_readWatch && m_inbox->holdsReading())
        m_readWatch->setEnabled(false);
}

void StropheSession::resumeReading()
{
    if (!m_readWatch)
        return;
    m_readWatch->setEnabled(true);
    pump(roundsPerReadEvent);  // what TLS has already read raises no notifier
}

void StropheSession::watchSocket(int fd)
{
    {
        QMutexLocker lock(&m_socketMutex);
        if (m_abortSocket >= 0)
            ::close(m_abortSocket);
        // A duplicate shares the connection but has a number of its own, so libstrophe closing its
        // socket does not invalidate it. A failed duplication gives -1, which means there is none
        // to abort.
        m_abortSocket = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    }
    m_readWatch = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_readWatch.get(), &QSocketNotifier::activated, this, [this] { pump(roundsPerReadEvent); });
    m_writeWatch = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    connect(m_writeWatch.get(), &QSocketNotifier::activated, this, [this] {
        // A connecting socket becomes writable when the attempt ends, well or badly, so the first
        // signal settles it.
        m_connectPending = false;
        pump(1);
    });
    m_connectPending = true;
}

// libstrophe has closed its socket: the second descriptor goes too, which ends the connection.
void StropheSession::forgetSocket()
{
    QMutexLocker lock(&m_socketMutex);
    if (m_abortSocket >= 0)
        ::close(m_abortSocket);
    m_abortSocket = -1;
}

void StropheSession::refreshWatch()
{
    if (!isOpen()) {
        m_readWatch.reset();
        m_writeWatch.reset();
        m_timedHandlers.stop();
        return;
    }
    // An idle connected socket is nearly always writable, and a notifier left on would fire
    // without end. It is on only while connecting or while something is queued.
    if (m_writeWatch)
        m_writeWatch->setEnabled(m_connectPending || strophe().xmpp_conn_send_queue_len(m_conn) > 0);
}

void StropheSession::failPending()
{
    for (const QString &id : std::exchange(m_pending, {}))
        deliver({Kind::NotWritten, id});
}

void StropheSession::deliver(SessionInbox::Delivery delivery)
{
    // The signal goes out only when put() asks for it by returning true; the delivery is in the
    // inbox by then.
    if (m_inbox->put(std::move(delivery)))
        emit deliveriesWaiting();
}
