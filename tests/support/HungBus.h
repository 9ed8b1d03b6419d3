#pragma once
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>

// A session bus that takes connections and never answers, as a hung bus
// daemon does: DBUS_SESSION_BUS_ADDRESS names it while it lives.
class HungBus {
public:
    HungBus() : m_before(qgetenv("DBUS_SESSION_BUS_ADDRESS"))
    {
        m_server.setMaxPendingConnections(1000);
        if (m_server.listen(m_folder.filePath(QStringLiteral("bus"))))
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(m_server.fullServerName()));
    }
    ~HungBus() { qputenv("DBUS_SESSION_BUS_ADDRESS", m_before); }
    HungBus(const HungBus &) = delete;
    HungBus &operator=(const HungBus &) = delete;

    bool listening() const { return m_server.isListening(); }

protected:
    QLocalServer &server() { return m_server; }

private:
    QByteArray m_before;
    QTemporaryDir m_folder;
    QLocalServer m_server;
};
