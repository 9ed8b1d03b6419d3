#include "platform/net/Reachability.h"

#include "platform/core/Dispatch.h"

#include <QNetworkInformation>

namespace {

int statusOf(const QNetworkInformation &information)
{
    switch (information.reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Local:
        return Reachability::NotReachable;
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        return information.transportMedium() == QNetworkInformation::TransportMedium::Cellular
                   ? Reachability::ReachableViaWWAN
                   : Reachability::ReachableViaWiFi;
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return Reachability::Unknown;
}

}  // namespace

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
    QNetworkInformation *information = QNetworkInformation::instance();
    if (!information && QNetworkInformation::loadDefaultBackend())
        information = QNetworkInformation::instance();
    if (!information) {
        reportStatus(Unknown);
        return;
    }
    m_connections = {
        connect(information, &QNetworkInformation::reachabilityChanged, this, &Reachability::reportCurrent),
        connect(information, &QNetworkInformation::transportMediumChanged, this, &Reachability::reportCurrent),
    };
    reportCurrent();
}

void Reachability::stopMonitoring()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
}

void Reachability::reportStatus(int status)
{
    dispatch::mainAsync([this, status] {
        if (m_handler)
            m_handler(status);
    });
}

void Reachability::reportCurrent() { reportStatus(statusOf(*QNetworkInformation::instance())); }
