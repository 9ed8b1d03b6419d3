#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QtPlugin>
#include <functional>
#include <optional>

// One part of a multipart/form-data body.
struct HttpPart {
    QString disposition;  // the Content-Disposition header's value
    std::optional<QString> contentType;
    QByteArray body;
};

// One HTTP request as the engine sends it.
struct HttpExchange {
    enum class Redirects { Default, SameOrigin, NoLessSafe };

    QUrl url;
    QByteArray verb = "GET";
    QList<QPair<QByteArray, QByteArray>> headers;
    // None: the request carries no body at all.
    std::optional<QByteArray> body;
    // When not empty, the body is a multipart/form-data one of these parts.
    QList<HttpPart> parts;
    int timeoutMs = 0;  // none when 0
    bool alwaysNetwork = false;
    Redirects redirects = Redirects::Default;
    // The request reaches the server at most once: its body cannot be
    // rewound for a second try (an empty one guards a GET too), and it goes
    // over a connection made for it alone.
    bool sendOnce = false;
};

// A request under way, as its events see it.
class HttpTransfer {
public:
    virtual ~HttpTransfer() = default;
    // Ends it now: it finishes with an error.
    virtual void abort() = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray readAll() = 0;
    virtual bool isOpen() const = 0;
    // 0 before an answer's status line came.
    virtual int httpStatus() const = 0;
    virtual QString contentType() const = 0;
    // The error's name (as "ConnectionRefusedError"), empty when there was none.
    virtual QString errorName() const = 0;
    virtual QString errorString() const = 0;
};

// What a transfer reports, on the thread that sent it. Each may be left empty.
struct HttpTransferEvents {
    std::function<void(HttpTransfer &, qint64 received, qint64 total)> progress;
    std::function<void(HttpTransfer &)> readyRead;
    // The last event; the transfer goes once it has returned.
    std::function<void(HttpTransfer &)> finished;
};

// What the system says of the network.
struct NetworkState {
    enum class Reach { Unknown, Disconnected, Local, Site, Online };
    Reach reach = Reach::Unknown;
    bool cellular = false;
};

// The network's parts of the platform, in a module of their own that is
// loaded when the network is first used, so that the first frame maps none of
// their libraries. Called on the main thread, but for `send`.
class NetworkEngine {
public:
    virtual ~NetworkEngine() = default;

    // Sends `exchange`; its events come while `context` lives, and the
    // context's end aborts it without a word. Requests share the open
    // connections of their thread's network manager unless they are sent
    // once (on the main thread only). Any thread with an event loop may send;
    // the context lives on it.
    virtual void send(const HttpExchange &exchange, QObject &context, HttpTransferEvents events) = 0;

    // The system's network status, once its backend is loaded (which may
    // block on the system bus's answer).
    virtual bool hasStatusBackend() const = 0;
    virtual bool loadStatusBackend() = 0;
    virtual NetworkState state() const = 0;
    // Calls `changed` after each change while `context` lives.
    virtual void watchState(QObject &context, std::function<void()> changed) = 0;

    // Connects to the local server `name` (in the abstract namespace when
    // asked), writes `greeting` and tells whether a line came back before the
    // deadline, while `context` lives.
    virtual void askLocalServer(const QString &name, bool abstractName, const QByteArray &greeting, int deadlineMs,
                                QObject &context, std::function<void(bool answered)> done) = 0;

    // Whether the host `name` resolves to an address, while `context` lives.
    virtual void lookUpHost(const QString &name, QObject &context, std::function<void(bool found)> done) = 0;
    // The IPv4 address of the interface `name`, empty when it has none.
    virtual QString ipv4AddressOf(const QString &name) const = 0;
    virtual bool isLoopbackAddress(const QString &host) const = 0;
};

#define TAVORAN_NETWORK_ENGINE_IID "tavoran.NetworkEngine/1"
Q_DECLARE_INTERFACE(NetworkEngine, TAVORAN_NETWORK_ENGINE_IID)
