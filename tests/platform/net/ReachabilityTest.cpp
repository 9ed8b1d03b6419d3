#include "platform/core/Dispatch.h"
#include "platform/net/Reachability.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QThreadPool>

using testing_support::waitUntil;

namespace {

struct Report {
    int status;
    bool onMainThread;
};

class ReachabilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reachability::shared().setStatusChangeHandler(
            [this](int status) { reports.append({status, dispatch::isMainThread()}); });
    }
    void TearDown() override
    {
        Reachability::shared().stopMonitoring();
        Reachability::shared().setStatusChangeHandler(nullptr);
    }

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
    EXPECT_TRUE(QList<int>({Reachability::NotReachable, Reachability::ReachableViaWWAN,
                            Reachability::ReachableViaWiFi, Reachability::Unknown})
                    .contains(reports[0].status));
}

TEST_F(ReachabilityTest, ReportedStatusesReachTheHandlerOnTheMainThreadInOrder)
{
    QThreadPool::globalInstance()->start([] {
        Reachability::shared().reportStatus(Reachability::NotReachable);
        Reachability::shared().reportStatus(Reachability::ReachableViaWiFi);
    });
    Reachability::shared().reportStatus(Reachability::Unknown);
    ASSERT_TRUE(waitUntil([&] { return reports.size() == 3; }));
    QList<int> workerStatuses;
    for (const Report &report : reports) {
        EXPECT_TRUE(report.onMainThread);
        if (report.status != Reachability::Unknown)
            workerStatuses.append(report.status);
    }
    EXPECT_EQ(workerStatuses, QList<int>({Reachability::NotReachable, Reachability::ReachableViaWiFi}));
}

}  // namespace
