/*
 * Turns a status number into its text and names a notification only when the text crosses to or
 * from "NotReachable".
 */
#include "app/NetworkStatusChange.h"

namespace {

const QString notReachable = QStringLiteral("NotReachable");

QString statusText(int status)
{
    switch (status) {
    case 0:
        return notReachable;
    case 1:
        return QStringLiteral("WWAN");
    case 2:
        return QStringLiteral("WiFi");
    default:
        return QStringLiteral("Unknown");
    }
}

}  // namespace

NetworkStatusChange networkStatusChange(const QString &previous, int status)
{
    NetworkStatusChange change{statusText(status), {}};
    // A null previous text counts as reachable: a first report of 2 posts nothing, a first report
    // of 0 gives "checkNoNetwork".
    if (previous == notReachable && change.status != notReachable)
        change.notification = QStringLiteral("checkNetworkStatus");
    else if (previous != notReachable && change.status == notReachable)
        change.notification = QStringLiteral("checkNoNetwork");
    return change;
}
