#include "platform/outside/LocalNotifications.h"

#include "platform/core/Dispatch.h"
#include "platform/outside/SessionBusProbe.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int kReplyTimeoutMs = 900;
constexpr int kAnswerTimeoutMs = 1000;
constexpr int kBusProbeTimeoutMs = 3000;
// The desktop's sound for a new message, from the freedesktop sound theme.
constexpr char kDefaultSound[] = "message-new-instant";

std::optional<QDBusConnection> &replacedBus()
{
    static std::optional<QDBusConnection> bus;
    return bus;
}

using BusUser = std::function<void(const QDBusConnection &bus)>;

// The session bus, connected to once on a thread of its own: connecting
// waits for the bus daemon, which may never answer. A daemon that does not
// answer the probe is not connected to at all, so quitting never waits on it.
// Main thread.
class SessionBus {
public:
    static SessionBus &shared()
    {
        static SessionBus bus;
        return bus;
    }
    // Calls `use` with the bus once it is connected (or failed to).
    void whenConnected(BusUser use)
    {
        if (m_connection)
            return dispatch::mainAsync([use = std::move(use), connection = *m_connection] { use(connection); });
        m_waiting.push_back(std::move(use));
        if (std::exchange(m_connecting, true))
            return;
        SessionBusProbe::ask(kBusProbeTimeoutMs, *QCoreApplication::instance(), [](bool answered) {
            if (!answered) {
                qWarning("the user bus does not answer; it is not connected to");
                return shared().connected(QDBusConnection(QStringLiteral("no user bus")));
            }
            std::thread([] {
                const QDBusConnection connection = QDBusConnection::sessionBus();
                dispatch::mainAsync([connection] { shared().connected(connection); });
            }).detach();
        });
    }

private:
    void connected(const QDBusConnection &connection)
    {
        m_connection = connection;
        for (const BusUser &use : std::exchange(m_waiting, {}))
            use(connection);
    }

    bool m_connecting = false;
    std::optional<QDBusConnection> m_connection;
    std::vector<BusUser> m_waiting;
};

void withBus(BusUser use)
{
    if (replacedBus())
        return dispatch::mainAsync([use = std::move(use), bus = *replacedBus()] { use(bus); });
    SessionBus::shared().whenConnected(std::move(use));
}

QDBusMessage serviceCall(const QString &method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                          QStringLiteral("/org/freedesktop/Notifications"),
                                          QStringLiteral("org.freedesktop.Notifications"), method);
}

void closeNotification(const QDBusConnection &connection, uint id)
{
    QDBusMessage call = serviceCall(QStringLiteral("CloseNotification"));
    call << id;
    // Queued, not waited for: a notification already gone has nothing to close.
    connection.send(call);
}

// The notifications on screen, by the bus that showed them, until they are withdrawn.
struct ShownNotification {
    QDBusConnection connection;
    uint id;
};

struct Withdrawals {
    std::vector<ShownNotification> shown;
    // How many times everything was withdrawn: a notification asked for
    // before the last time is closed as soon as its id comes.
    quint64 rounds = 0;
};

Withdrawals &withdrawals()
{
    static Withdrawals state;
    return state;
}

void notify(const QDBusConnection &connection, const QDBusMessage &call, quint64 round,
            const std::function<void(QString)> &finish)
{
    if (!connection.isConnected())
        return finish(QStringLiteral("there is no user bus"));
    auto *watcher = new QDBusPendingCallWatcher(connection.asyncCall(call, kReplyTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, connection, round, finish] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (!reply.isError()) {
            if (round == withdrawals().rounds)
                withdrawals().shown.push_back({connection, reply.value()});
            else
                closeNotification(connection, reply.value());
        }
        finish(reply.isError() ? reply.error().message() : QString());
    });
}

}  // namespace

namespace LocalNotifications {

void presentNow(const Notification &notification, QObject *context, Completion completion)
{
    // Told once: by the service, or by the deadline when the bus or the service is silent.
    auto told = std::make_shared<bool>(false);
    auto finish = [told, context = QPointer<QObject>(context), completion](const QString &error) {
        if (std::exchange(*told, true))
            return;
        if (!error.isEmpty())
            qWarning("the local notification was not shown: %s", qPrintable(error));
        if (context && completion)
            completion(error);
    };
    QTimer::singleShot(kAnswerTimeoutMs, QCoreApplication::instance(),
                       [finish] { finish(QStringLiteral("the user bus does not answer")); });
    QDBusMessage call = serviceCall(QStringLiteral("Notify"));
    QVariantMap hints;
    if (notification.defaultSound)
        hints.insert(QStringLiteral("sound-name"), QString::fromLatin1(kDefaultSound));
    const QStringList actions{QStringLiteral("default"), notification.alertAction};
    call << QStringLiteral("Tavoran") << 0u << QString() << QStringLiteral("Tavoran") << notification.alertBody
         << actions << hints << -1;
    withBus([call, round = withdrawals().rounds, finish](const QDBusConnection &connection) {
        notify(connection, call, round, finish);
    });
}

void cancelAll()
{
    Withdrawals &state = withdrawals();
    ++state.rounds;
    for (const ShownNotification &notification : std::exchange(state.shown, {}))
        closeNotification(notification.connection, notification.id);
}

void setBus(const QDBusConnection &connection) { replacedBus() = connection; }

void useSessionBus() { replacedBus().reset(); }

}  // namespace LocalNotifications
