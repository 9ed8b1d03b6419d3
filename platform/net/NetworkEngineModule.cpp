/*
 * Gives callers the network engine, with a substitute for when its module cannot be loaded. The
 * substitute answers later from the event loop and only while the context lives, as the real
 * engine does, so HttpSession needs no special case for it.
 */
#include "platform/net/NetworkEngineModule.h"

#include "platform/core/PluginModule.h"

#include <QTimer>

namespace {

// A request of the engine that could not be loaded.
class AbsentTransfer : public HttpTransfer {
public:
    explicit AbsentTransfer(const QString &reason) : m_reason(reason) {}

    void abort() override {}
    qint64 bytesAvailable() const override { return 0; }
    QByteArray readAll() override { return {}; }
    bool isOpen() const override { return false; }
    int httpStatus() const override { return 0; }
    QString contentType() const override { return {}; }
    // Must not be empty: with status 0, HttpSession's transportFailure would otherwise take the
    // request for a success.
    QString errorName() const override { return QStringLiteral("UnknownNetworkError"); }
    QString errorString() const override { return m_reason; }

private:
    const QString m_reason;
};

class AbsentEngine : public NetworkEngine {
public:
    explicit AbsentEngine(const QString &reason) : m_reason(reason) {}

    void send(const HttpExchange &, QObject &context, HttpTransferEvents events) override
    {
        // The zero timer keeps `finished` from running inside send, and is dropped if the context
        // goes first. The other events are never called.
        QTimer::singleShot(0, &context, [reason = m_reason, finished = std::move(events.finished)] {
            // Lives on the stack just as long as the handler runs, so the handler must not keep a
            // reference to it.
            AbsentTransfer transfer(reason);
            if (finished)
                finished(transfer);
        });
    }
    bool hasStatusBackend() const override { return false; }
    // Refusing here makes Reachability report Unknown instead of starting to watch.
    bool loadStatusBackend() override { return false; }
    NetworkState state() const override { return {}; }
    void watchState(QObject &, std::function<void()>) override {}
    void askLocalServer(const QString &, bool, const QByteArray &, int, QObject &context,
                        std::function<void(bool answered)> done) override
    {
        QTimer::singleShot(0, &context, [done = std::move(done)] { done(false); });
    }
    void lookUpHost(const QString &, QObject &context, std::function<void(bool found)> done) override
    {
        QTimer::singleShot(0, &context, [done = std::move(done)] { done(false); });
    }
    QString ipv4AddressOf(const QString &) const override { return {}; }
    bool isLoopbackAddress(const QString &) const override { return false; }

private:
    const QString m_reason;
};

}  // namespace

NetworkEngine &NetworkEngineModule::engine()
{
    return PluginModule::entry<NetworkEngine, AbsentEngine>(
        QStringLiteral(TAVORAN_NETWORK_ENGINE_MODULE), QStringLiteral("network"));
}
