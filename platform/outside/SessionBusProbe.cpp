#include "platform/outside/SessionBusProbe.h"

#include "platform/net/NetworkEngineModule.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace {

struct BusSocket {
    QString name;
    bool abstract = false;
};

// The first unix socket of the address, as libdbus reads it: entries split
// by ';', keys by ',', values percent-escaped; without an address, the
// runtime folder's bus.
std::optional<BusSocket> busSocket()
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty()) {
        const QString runtimeBus = QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(QStringLiteral("bus"));
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") || !QFile::exists(runtimeBus))
            return std::nullopt;
        return BusSocket{runtimeBus, false};
    }
    for (const QString &entry : address.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!entry.startsWith(QLatin1String("unix:")))
            continue;
        for (const QString &pair : entry.mid(5).split(QLatin1Char(','))) {
            const QString key = pair.section(QLatin1Char('='), 0, 0);
            const QString value = QFile::decodeName(QByteArray::fromPercentEncoding(pair.section(QLatin1Char('='), 1).toUtf8()));
            if (key == QLatin1String("path") || key == QLatin1String("abstract"))
                return BusSocket{value, key == QLatin1String("abstract")};
        }
    }
    return std::nullopt;
}

}  // namespace

namespace SessionBusProbe {

void ask(int deadlineMs, QObject &context, std::function<void(bool answered)> answered)
{
    const std::optional<BusSocket> bus = busSocket();
    if (!bus) {
        QMetaObject::invokeMethod(&context, [answered] { answered(true); }, Qt::QueuedConnection);
        return;
    }
    // A nul byte, then an authentication without a mechanism: the daemon answers with the ones it takes.
    NetworkEngineModule::engine().askLocalServer(bus->name, bus->abstract, QByteArray("\0AUTH\r\n", 7), deadlineMs,
                                                 context, std::move(answered));
}

}  // namespace SessionBusProbe
