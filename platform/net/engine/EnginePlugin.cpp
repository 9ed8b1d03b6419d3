/*
 * Answers the program's network questions with Qt Network. HTTP exchanges go on to HttpSending,
 * while Qt's reachability is translated here into the program's own NetworkState. The status calls
 * rest on the one QNetworkInformation instance, which exists only once a backend is loaded, so
 * loadStatusBackend() has to succeed before state() and watchState() can tell anything.
 */
#include "platform/net/engine/EnginePlugin.h"

#include "platform/net/engine/HttpSending.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QLocalSocket>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <utility>

void EnginePlugin::send(const HttpExchange &exchange, QObject &context, HttpTransferEvents events)
{
    HttpSending::send(exchange, context, std::move(events));
}

bool EnginePlugin::hasStatusBackend() const { return QNetworkInformation::instance(); }

bool EnginePlugin::loadStatusBackend() { return QNetworkInformation::loadDefaultBackend(); }

NetworkState EnginePlugin::state() const
{
    const QNetworkInformation *information = QNetworkInformation::instance();
    if (!information)
        return {};
    NetworkState state;
    state.cellular = information->transportMedium() == QNetworkInformation::TransportMedium::Cellular;
    switch (information->reachability()) {
    // Leaves reach at its initial value, the same one a caller gets while no backend is loaded.
    case QNetworkInformation::Reachability::Unknown:
        break;
    case QNetworkInformation::Reachability::Disconnected:
        state.reach = NetworkState::Reach::Disconnected;
        break;
    case QNetworkInformation::Reachability::Local:
        state.reach = NetworkState::Reach::Local;
        break;
    case QNetworkInformation::Reachability::Site:
        state.reach = NetworkState::Reach::Site;
        break;
    case QNetworkInformation::Reachability::Online:
        state.reach = NetworkState::Reach::Online;
        break;
    }
    return state;
}

void EnginePlugin::watchState(QObject &context, std::function<void()> changed)
{
    QNetworkInformation *information = QNetworkInformation::instance();
    if (!information)
        return;
    // Both signals are needed because state() combines the two: a move from Wi-Fi to cellular may
    // change only the medium.
    connect(information, &QNetworkInformation::reachabilityChanged, &context, [changed] { changed(); });
    connect(information, &QNetworkInformation::transportMediumChanged, &context, [changed] { changed(); });
}

void EnginePlugin::askLocalServer(const QString &name, bool abstractName, const QByteArray &greeting, int deadlineMs,
                                  QObject &context, std::function<void(bool answered)> done)
{
    auto *socket = new QLocalSocket;
    if (abstractName)
        socket->setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    // An answer, an error and the deadline can all come for one probe, and the first settles it.
    // The flag is shared because each lambda holds its own copy of finish, and it is set before
    // abort() so that a signal raised there changes nothing.
    auto finish = [socket, context = QPointer<QObject>(&context), done, told = std::make_shared<bool>(false)](bool answered) {
        if (std::exchange(*told, true))
            return;
        socket->abort();
        socket->deleteLater();
        if (context)
            done(answered);
    };
    connect(socket, &QLocalSocket::connected, socket, [socket, greeting] { socket->write(greeting); });
    // Part of a line stays in the socket until the rest comes; a whole line counts as an answer,
    // whatever it says.
    connect(socket, &QLocalSocket::readyRead, socket, [socket, finish] {
        if (socket->canReadLine())
            finish(true);
    });
    connect(socket, &QLocalSocket::errorOccurred, socket, [finish] { finish(false); });
    QTimer::singleShot(deadlineMs, socket, [finish] { finish(false); });
    socket->connectToServer(name);
}

void EnginePlugin::lookUpHost(const QString &name, QObject &context, std::function<void(bool found)> done)
{
    QHostInfo::lookupHost(name, &context, [done](const QHostInfo &host) { done(host.error() == QHostInfo::NoError); });
}

QString EnginePlugin::ipv4AddressOf(const QString &name) const
{
    const QNetworkInterface networkInterface = QNetworkInterface::interfaceFromName(name);
    // The first IPv4 entry wins. An unknown name gives an interface without entries, so the result
    // is empty.
    for (const QNetworkAddressEntry &entry : networkInterface.addressEntries())
        if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
            return entry.ip().toString();
    return {};
}

bool EnginePlugin::isLoopbackAddress(const QString &host) const { return QHostAddress(host).isLoopback(); }
