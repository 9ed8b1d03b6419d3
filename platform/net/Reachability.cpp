#include "platform/net/Reachability.h"

#include "platform/core/Dispatch.h"
#include "platform/net/NetworkEngineModule.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QThreadPool>

namespace {

constexpr int busDeadlineMs = 5000;

// Qt's backend on Linux asks NetworkManager on the system bus and has nothing
// to tell without it; its plugins, and GLib's network monitor that Qt loads
// beside them, are loaded only when NetworkManager runs. Blocks on the bus:
// not on the main thread.
bool systemMonitorRuns()
{
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    // Without a system bus there is no NetworkManager to ask, and no D-Bus
    // connection to start for it.
    if (!qEnvironmentVariableIsSet("DBUS_SYSTEM_BUS_ADDRESS") &&
        !QFileInfo::exists(QStringLiteral("/var/run/dbus/system_bus_socket")))
        return false;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    ask << QStringLiteral("org.freedesktop.NetworkManager");
    const QDBusMessage answer = bus.call(ask, QDBus::Block, busDeadlineMs);
    return answer.type() == QDBusMessage::ReplyMessage && answer.arguments().value(0).toBool();
#else
    return true;
#endif
}

}  // namespace

int Reachability::statusOf(const NetworkState &state)
{
    switch (state.reach) {
    case NetworkState::Reach::Disconnected:
    case NetworkState::Reach::Local:
        return NotReachable;
    case NetworkState::Reach::Site:
    case NetworkState::Reach::Online:
        return state.cellular ? ReachableViaWWAN : ReachableViaWiFi;
    case NetworkState::Reach::Unknown:
        break;
    }
    return Unknown;
}

Reachability &Reachability::shared()
{
    static Reachability *instance = new Reachability;
    return *instance;
}

void Reachability::setStatusChangeHandler(std::function<void(int status)> handler)
{
    m_handler = std::move(handler);
}

void Reachability::startMonitoring()
{
    stopMonitoring();
    if (NetworkEngineModule::engine().hasStatusBackend()) {
        watch();
        return;
    }
    const quint64 start = m_starts;
    QThreadPool::globalInstance()->start([this, start] {
        const bool backendCanAnswer = systemMonitorRuns();
        dispatch::mainAsync(this, [this, start, backendCanAnswer] {
            if (start != m_starts)
                return;  // stopped or started again meanwhile
            if (backendCanAnswer && NetworkEngineModule::engine().loadStatusBackend())
                watch();
            else
                reportStatus(Unknown);
        });
    });
}

void Reachability::watch()
{
    m_watching = std::make_unique<QObject>();
    NetworkEngineModule::engine().watchState(*m_watching, [this] { reportCurrent(); });
    reportCurrent();
}

void Reachability::stopMonitoring()
{
    ++m_starts;
    m_watching.reset();
}

void Reachability::reportStatus(int status)
{
    dispatch::mainAsync([this, status] {
        if (m_handler)
            m_handler(status);
    });
}

void Reachability::reportCurrent() { reportStatus(statusOf(NetworkEngineModule::engine().state())); }
