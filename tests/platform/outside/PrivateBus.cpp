/*
 * Runs a dbus-daemon as a child process for the object's lifetime; its first output line becomes
 * the address for connections.
 */
#include "tests/platform/outside/PrivateBus.h"

PrivateBus::PrivateBus()
{
    // With --nofork the started process stays the daemon itself, so terminate() in the destructor
    // reaches it.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    for (const QString &name : m_connections)
        QDBusConnection::disconnectFromBus(name);
    m_daemon.terminate();
    m_daemon.waitForFinished(5000);
}

QDBusConnection PrivateBus::connect(const QString &name) const
{
    m_connections << name;
    return QDBusConnection::connectToBus(m_address, name);
}
