#pragma once
#include <QString>

// What one reachability report means, given the status text of the report before it.
struct NetworkStatusChange {
    QString status;        // "NotReachable", "WWAN", "WiFi" or "Unknown"
    QString notification;  // "checkNetworkStatus", "checkNoNetwork" or empty
};

// `previous` is null before the first report. Every status but
// "NotReachable" counts as reachable.
NetworkStatusChange networkStatusChange(const QString &previous, int status);
