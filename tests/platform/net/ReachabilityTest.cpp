/*
 * Drives the shared Reachability object and checks which statuses arrive, how often, on which
 * thread and in what order. The fixture's handler appends each status to a list, and the cases
 * wait on that list because a report may come after the call that caused it. The object outlives
 * every case, so each one has to leave it stopped and without a handler. The mapping from link
 * state to status is checked apart, as a plain table.
 */
#include "platform/core/Dispatch.h"
#include "platform/net/NetworkEngine.h"
#include "platform/net/Reachability.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QNetworkInformation>
#include <QThreadPool>

using testing_support::waitUntil;

namespace {

bool networkInformationPluginMapped()
{
    // Linux lists here the files mapped into this process, so a loaded plug-in shows by its path.
    // A file that cannot be opened counts as no plug-in.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("plugins/networkinformation/");
}

struct Report {
    int status;
    bool onMainThread;
};

class ReachabilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda holds this fixture's address while the object it is given to lives on, so
        // TearDown() must take it back.
        Reachability::shared().setStatusChangeHandler(
            [this](int status) { reports.append({status, dispatch::isMainThread()}); });
    }
    void TearDown() override
    {
        Reachability::shared().stopMonitoring();
        Reachability::shared().setStatusChangeHandler(nullptr);
    }

    // Appended to by the handler and read by the cases without a lock, which relies on the handler
    // running on the main thread.
    QList<Report> reports;
};

TEST_F(ReachabilityTest, StartReportsTheCurrentStatusOnce)
{
    Reachability::shared().startMonitoring();
    ASSERT_TRUE(waitUntil([&] { return !reports.isEmpty(); }));
    // A second report of the start would be queued before this.
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].onMainThread);
    // The state of the machine's link is not fixed by the test, so whichever of the four statuses
    // comes is accepted.
    EXPECT_TRUE(QList<int>({Reachability::NotReachable, Reachability::ReachableViaWWAN,
                            Reachability::ReachableViaWiFi, Reachability::Unknown})
                    .contains(reports[0].status));
}

// Qt's backend has nothing to tell without NetworkManager: its plugins, and
// the GLib monitor loaded beside them, stay unloaded.
TEST_F(ReachabilityTest, WithoutANetworkManagerTheStartReportsUnknownAndLoadsNoPlugIn)
{
    const QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected() && bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.NetworkManager")))
        GTEST_SKIP() << "NetworkManager runs on this machine";
    // A plug-in mapped by an earlier case would make the last check fail whatever this start does.
    if (networkInformationPluginMapped())
        GTEST_SKIP() << "an earlier case in this process loaded the plug-ins";
    Reachability::shared().startMonitoring();
    ASSERT_TRUE(waitUntil([&] { return !reports.isEmpty(); }));
    EXPECT_EQ(reports[0].status, Reachability::Unknown);
    EXPECT_FALSE(networkInformationPluginMapped());
}

// A stop before the bus has answered a start leaves nothing to report.
TEST_F(ReachabilityTest, AStopBeforeTheStartHasAnsweredReportsNothing)
{
    if (QNetworkInformation::instance())
        GTEST_SKIP() << "a backend is loaded: a start answers at once";
    Reachability::shared().startMonitoring();
    Reachability::shared().stopMonitoring();
    // The start's answer comes before this later report.
    QThreadPool::globalInstance()->waitForDone();
    Reachability::shared().reportStatus(Reachability::ReachableViaWiFi);
    ASSERT_TRUE(waitUntil([&] { return !reports.isEmpty() && reports.last().status == Reachability::ReachableViaWiFi; }));
    // Had the stopped start still reported, its status would stand before the WiFi one and the
    // size would be 2.
    ASSERT_EQ(reports.size(), 1);
}

// What the system says of the link, as the app's status: only a link that
// reaches past the local network reaches the server.
TEST(ReachabilityStatus, OnlyALinkPastTheLocalNetworkIsReachable)
{
    using Reach = NetworkState::Reach;
    // The cellular flag counts only once the link reaches far enough: Online with it gives WWAN
    // and without it WiFi, while Local stays NotReachable either way.
    const struct {
        Reach reach;
        bool cellular;
        int status;
    } cases[] = {
        {Reach::Unknown, false, Reachability::Unknown},
        {Reach::Disconnected, true, Reachability::NotReachable},
        {Reach::Local, false, Reachability::NotReachable},
        {Reach::Local, true, Reachability::NotReachable},
        {Reach::Site, false, Reachability::ReachableViaWiFi},
        {Reach::Online, false, Reachability::ReachableViaWiFi},
        {Reach::Online, true, Reachability::ReachableViaWWAN},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Reachability::statusOf({c.reach, c.cellular}), c.status) << int(c.reach) << " " << c.cellular;
}

TEST_F(ReachabilityTest, ReportedStatusesReachTheHandlerOnTheMainThreadInOrder)
{
    QThreadPool::globalInstance()->start([] {
        Reachability::shared().reportStatus(Reachability::NotReachable);
        Reachability::shared().reportStatus(Reachability::ReachableViaWiFi);
    });
    Reachability::shared().reportStatus(Reachability::Unknown);
    ASSERT_TRUE(waitUntil([&] { return reports.size() == 3; }));
    // Unknown comes from this thread and may land before, between or after the worker's two, so it
    // is left out and only the order within the worker is compared.
    QList<int> workerStatuses;
    for (const Report &report : reports) {
        EXPECT_TRUE(report.onMainThread);
        if (report.status != Reachability::Unknown)
            workerStatuses.append(report.status);
    }
    EXPECT_EQ(workerStatuses, QList<int>({Reachability::NotReachable, Reachability::ReachableViaWiFi}));
}

}  // namespace
