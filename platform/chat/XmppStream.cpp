#include "platform/chat/XmppStream.h"

#include "platform/core/LazyLibrary.h"

#include <QHash>

#include <strophe.h>

#include <cstring>
#include <utility>

namespace {

// libstrophe, loaded with the first stream.
struct StropheFunctions {
    LazyLibrary library{"strophe", 0};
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

// libstrophe hands the new socket to a callback that has no user data.
QHash<xmpp_conn_t *, XmppStream *> &streamsByConnection()
{
    static QHash<xmpp_conn_t *, XmppStream *> streams;
    return streams;
}

// How often libstrophe's timed handlers (connect and close time-outs) get to run.
constexpr int timedHandlerPeriodMs = 250;
// One read takes at most 4 KiB; four take a whole TLS record that may already be decrypted.
constexpr int roundsPerReadEvent = 4;

}  // namespace

struct XmppStreamCallbacks {
    static void connection(xmpp_conn_t *, xmpp_conn_event_t event, int error, xmpp_stream_error_t *, void *self)
    {
        auto *stream = static_cast<XmppStream *>(self);
        if (event == XMPP_CONN_CONNECT) {
            stream->m_signedIn = true;
            stream->later([stream] { emit stream->signedIn(); });
            return;
        }
        if (event == XMPP_CONN_RAW_CONNECT)
            return;
        const bool refused = !stream->m_signedIn && stream->m_authRefused;
        stream->m_signedIn = false;
        stream->m_openUnsigned = false;
        if (error)
            qWarning("chat: connection closed: %s", std::strerror(error));
        stream->failPending();
        stream->later([stream, refused] {
            if (refused)
                emit stream->signInFailed();
            emit stream->closed();
        });
    }

    // The connection of openUnsigned(): the stream is opened by hand.
    static void unsignedConnection(xmpp_conn_t *conn, xmpp_conn_event_t event, int error,
                                   xmpp_stream_error_t *streamError, void *self)
    {
        if (event == XMPP_CONN_RAW_CONNECT) {
            strophe().xmpp_conn_open_stream_default(conn);
            return;
        }
        if (event == XMPP_CONN_CONNECT) {
            strophe().xmpp_handler_add(conn, features, XMPP_NS_STREAMS, "features", nullptr, self);
            return;
        }
        connection(conn, event, error, streamError, self);
    }

    static int features(xmpp_conn_t *conn, xmpp_stanza_t *stanza, void *self)
    {
        auto *stream = static_cast<XmppStream *>(self);
        if (strophe().xmpp_conn_is_secured(conn)) {
            stream->m_openUnsigned = true;
            stream->later([stream] { emit stream->openedUnsigned(); });
            return 0;
        }
        xmpp_stanza_t *starttls = strophe().xmpp_stanza_get_child_by_name_and_ns(stanza, "starttls", XMPP_NS_TLS);
        if (!starttls) {
            qWarning("chat: the server offers no TLS; nothing is sent in the clear");
            strophe().xmpp_disconnect(conn);
            return 0;
        }
        strophe().xmpp_handler_add(conn, proceed, XMPP_NS_TLS, nullptr, nullptr, self);
        xmpp_stanza_t *start = strophe().xmpp_stanza_new(stream->m_ctx);
        strophe().xmpp_stanza_set_name(start, "starttls");
        strophe().xmpp_stanza_set_ns(start, XMPP_NS_TLS);
        strophe().xmpp_send(conn, start);
        strophe().xmpp_stanza_release(start);
        return 0;
    }

    static int proceed(xmpp_conn_t *conn, xmpp_stanza_t *stanza, void *)
    {
        if (std::strcmp(strophe().xmpp_stanza_get_name(stanza), "proceed") == 0
            && strophe().xmpp_conn_tls_start(conn) == 0)
            strophe().xmpp_conn_open_stream_default(conn);
        else
            strophe().xmpp_disconnect(conn);  // a failed handshake spoils the connection
        return 0;
    }

    static int stanza(xmpp_conn_t *, xmpp_stanza_t *stanza, void *self)
    {
        auto *stream = static_cast<XmppStream *>(self);
        char *text = nullptr;
        size_t length = 0;
        if (strophe().xmpp_stanza_to_text(stanza, &text, &length) != XMPP_EOK)
            return 1;
        std::optional<XmlElement> element = XmlElement::parse(QByteArray(text, qsizetype(length)));
        strophe().xmpp_free(stream->m_ctx, text);
        if (element)
            stream->later([stream, element = *element] { emit stream->received(element); });
        return 1;
    }

    static int socket(xmpp_conn_t *conn, void *socket)
    {
        if (XmppStream *stream = streamsByConnection().value(conn))
            stream->watchSocket(*static_cast<int *>(socket));
        return 0;
    }

    // Only warnings and errors are passed on: the debug level carries the
    // stream's raw data, authentication included.
    static void log(void *self, xmpp_log_level_t level, const char *area, const char *message)
    {
        if (level < XMPP_LEVEL_WARN)
            return;
        auto *stream = static_cast<XmppStream *>(self);
        if (level == XMPP_LEVEL_ERROR && std::strcmp(area, "auth") == 0 && !stream->m_signedIn)
            stream->m_authRefused = true;
        qWarning("chat: %s: %s", area, message);
    }
};

XmppStream::XmppStream(QObject *parent) : QObject(parent)
{
    if (!strophe().library.loaded())
        return;  // no stream opens
    static const bool initialized = (strophe().xmpp_initialize(), true);
    Q_UNUSED(initialized);
    m_logger = std::make_unique<xmpp_log_t>(xmpp_log_t{XmppStreamCallbacks::log, this});
    m_ctx = strophe().xmpp_ctx_new(nullptr, m_logger.get());
    m_timedHandlers.setInterval(timedHandlerPeriodMs);
    connect(&m_timedHandlers, &QTimer::timeout, this, [this] { pump(1); });
}

XmppStream::~XmppStream()
{
    if (m_conn) {
        streamsByConnection().remove(m_conn);
        strophe().xmpp_conn_release(m_conn);  // closes the socket; its callbacks only queue emissions
    }
    m_emissions.clear();
    if (m_ctx)
        strophe().xmpp_ctx_free(m_ctx);
}

bool XmppStream::prepare(const QString &jid, const QString &caFile)
{
    if (m_conn || !m_ctx)
        return false;
    m_conn = strophe().xmpp_conn_new(m_ctx);
    streamsByConnection().insert(m_conn, this);
    strophe().xmpp_conn_set_jid(m_conn, jid.toUtf8().constData());
    if (!caFile.isEmpty())
        strophe().xmpp_conn_set_cafile(m_conn, caFile.toUtf8().constData());
    strophe().xmpp_conn_set_sockopt_callback(m_conn, XmppStreamCallbacks::socket);
    return true;
}

bool XmppStream::open(const QString &jid, const QString &password, const QString &host, quint16 port,
                      const QString &caFile)
{
    if (!prepare(jid, caFile))
        return false;
    strophe().xmpp_conn_set_pass(m_conn, password.toUtf8().constData());
    // The password never goes in the clear: without STARTTLS the stream is left before signing in.
    strophe().xmpp_conn_set_flags(m_conn, XMPP_CONN_FLAG_MANDATORY_TLS);
    return started(strophe().xmpp_connect_client(m_conn, host.toUtf8().constData(), port,
                                                  XmppStreamCallbacks::connection, this),
                   host, port);
}

bool XmppStream::openUnsigned(const QString &domain, const QString &host, quint16 port, const QString &caFile)
{
    if (!prepare(domain, caFile))
        return false;
    return started(
        strophe().xmpp_connect_raw(m_conn, host.toUtf8().constData(), port, XmppStreamCallbacks::unsignedConnection,
                                   this),
        host, port);
}

bool XmppStream::started(int connectResult, const QString &host, quint16 port)
{
    if (connectResult != XMPP_EOK) {
        qWarning("chat: cannot connect to %s:%u", qPrintable(host), port);
        return false;
    }
    strophe().xmpp_handler_add(m_conn, XmppStreamCallbacks::stanza, nullptr, nullptr, nullptr, this);
    m_timedHandlers.start();
    pump(1);
    return true;
}

void XmppStream::close()
{
    m_signedIn = false;
    m_openUnsigned = false;
    if (isOpen())
        strophe().xmpp_disconnect(m_conn);
    refreshWatch();
}

bool XmppStream::isOpen() const { return m_conn && !strophe().xmpp_conn_is_disconnected(m_conn); }

bool XmppStream::isSignedIn() const { return m_signedIn; }

bool XmppStream::isSecured() const { return m_conn && strophe().xmpp_conn_is_secured(m_conn); }

void XmppStream::send(const XmlElement &stanza)
{
    const QString id = stanza.attribute(QStringLiteral("id"));
    xmpp_stanza_t *queued = m_signedIn || m_openUnsigned
                                ? strophe().xmpp_stanza_new_from_string(m_ctx, stanza.toXml().constData())
                                : nullptr;
    if (!queued) {
        if (!id.isEmpty())
            later([this, id] { emit notWritten(id); });
        return;
    }
    strophe().xmpp_send(m_conn, queued);
    strophe().xmpp_stanza_release(queued);
    if (!id.isEmpty())
        m_pending.append(id);
    refreshWatch();
}

void XmppStream::pump(int rounds)
{
    for (int i = 0; i < rounds && m_conn; ++i)
        strophe().xmpp_run_once(m_ctx, 0);
    if (m_conn && strophe().xmpp_conn_send_queue_len(m_conn) == 0) {
        for (const QString &id : std::exchange(m_pending, {}))
            later([this, id] { emit written(id); });
    }
    refreshWatch();
}

void XmppStream::watchSocket(int fd)
{
    m_readWatch = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_readWatch.get(), &QSocketNotifier::activated, this, [this] { pump(roundsPerReadEvent); });
    m_writeWatch = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    connect(m_writeWatch.get(), &QSocketNotifier::activated, this, [this] {
        m_connectPending = false;
        pump(1);
    });
    m_connectPending = true;
}

void XmppStream::refreshWatch()
{
    if (!isOpen()) {
        m_readWatch.reset();
        m_writeWatch.reset();
        m_timedHandlers.stop();
        return;
    }
    if (m_writeWatch)
        m_writeWatch->setEnabled(m_connectPending || strophe().xmpp_conn_send_queue_len(m_conn) > 0);
}

void XmppStream::later(std::function<void()> emission)
{
    if (m_emissions.empty())
        QMetaObject::invokeMethod(this, &XmppStream::emitQueued, Qt::QueuedConnection);
    m_emissions.push_back(std::move(emission));
}

void XmppStream::emitQueued()
{
    const QPointer<XmppStream> alive(this);
    for (const auto &emission : std::exchange(m_emissions, {})) {
        if (!alive)
            return;
        emission();
    }
}

void XmppStream::failPending()
{
    for (const QString &id : std::exchange(m_pending, {}))
        later([this, id] { emit notWritten(id); });
}
