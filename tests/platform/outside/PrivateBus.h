#pragma once
#include <QDBusConnection>
#include <QProcess>
#include <QString>

// A D-Bus daemon of this test case alone, so that no other process on the
// machine owns the names it asks for.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    // A new connection to the bus under `name`.
    QDBusConnection connect(const QString &name) const;
    bool isRunning() const { return !m_address.isEmpty(); }

private:
    QProcess m_daemon;
    QString m_address;
    mutable QStringList m_connections;
};
