/*
 * Checks how a reachability number becomes a status text and, for some changes, the name of a
 * notification. The first test calls networkStatusChange directly with pairs of previous text and
 * new number. The second sends numbers through the shared Reachability to the app delegate, then
 * reads which notifications were posted and which status AppState holds.
 */
#include "Common/AppState.h"
#include "app/AppDelegate.h"
#include "app/NetworkStatusChange.h"
#include "platform/net/Reachability.h"
#include "tests/support/PostedNotifications.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST(NetworkStatus, ReportsAgainstThePreviousStatus)
{
    const QString none;
    const struct {
        QString previous;
        int status;
        const char *text;
        // Empty where the change must stay silent: "WiFi" followed by 1 gives "WWAN" and no
        // notification, while "NotReachable" followed by 2 gives "checkNetworkStatus".
        const char *notification;
    } cases[] = {
        {none, 0, "NotReachable", "checkNoNetwork"},
        {none, 2, "WiFi", ""},
        {none, 1, "WWAN", ""},
        {QStringLiteral("NotReachable"), -1, "Unknown", "checkNetworkStatus"},
        {QStringLiteral("NotReachable"), 7, "Unknown", "checkNetworkStatus"},
        {QStringLiteral("NotReachable"), 2, "WiFi", "checkNetworkStatus"},
        {QStringLiteral("NotReachable"), 0, "NotReachable", ""},
        {QStringLiteral("WiFi"), 0, "NotReachable", "checkNoNetwork"},
        {QStringLiteral("Unknown"), 0, "NotReachable", "checkNoNetwork"},
        {QStringLiteral("WiFi"), 1, "WWAN", ""},
    };
    for (const auto &c : cases) {
        const NetworkStatusChange change = networkStatusChange(c.previous, c.status);
        EXPECT_EQ(change.status, QString::fromLatin1(c.text)) << qPrintable(c.previous) << " " << c.status;
        EXPECT_EQ(change.notification, QString::fromLatin1(c.notification)) << qPrintable(c.previous) << " " << c.status;
    }
}

TEST(NetworkStatus, MonitorReportsReachTheDelegate)
{
    PostedNotifications notifications({"checkNetworkStatus", "checkNoNetwork"});
    const QStringList &posted = notifications.posted;
    AppDelegate *app = AppDelegate::shared();
    AppState *appState = AppState::shared();
    // The pointer is captured by value, as the handler is held by a shared object and must not
    // refer to this test's locals.
    Reachability::shared().setStatusChangeHandler([app](int status) { app->reachabilityStatusChanged(status); });

    Reachability::shared().reportStatus(0);
    Reachability::shared().reportStatus(0);
    // Three reports make two notifications: the repeated 0 changes nothing, and -1 counts as
    // leaving "NotReachable".
    Reachability::shared().reportStatus(-1);
    ASSERT_TRUE(testing_support::waitUntil([&] { return posted.size() == 2; }));
    EXPECT_EQ(posted, (QStringList{"checkNoNetwork", "checkNetworkStatus"}));
    EXPECT_EQ(appState->networkStatus.get(), QStringLiteral("Unknown"));
}
