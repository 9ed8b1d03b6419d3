// The local run's gift draw (scripts/run): the data set's member is granted
// gifts, and the local operator accepts their claims and records them.
#include "tests/prizes/PrizesTesting.h"

#include "prizes/ChoujiangViewController.h"
#include "tests/fixtures/local/LocalPrizes.h"
#include "tests/fixtures/local/LocalRooms.h"

namespace {

class LocalRun : public PrizesTest {
protected:
    void SetUp() override
    {
        PrizesTest::SetUp();
        server.clear();
        prizes.serve(server, std::make_shared<LocalLedger>(0.0, QJsonArray{}, QString(), QString()));
        UserManager *member = UserManager::sharedUser();
        member->setMemberid(QStringLiteral("10001"));
        member->setSessionToken(QStringLiteral("fake-session-token"));
        member->setAccessToken(QStringLiteral("fake-access-token"));
    }

    LocalPrizes prizes = LocalPrizes::fromDataSet(local_rooms::readDataSet(LocalPrizes::defaultDataSetFile()));
};

}  // namespace

TEST_F(LocalRun, TheMemberDrawsTheDataSetsGiftsAndFindsThemInTheRecord)
{
    ManualClock clock;
    LotteryViewController *wheel = openWheel();
    ASSERT_EQ(wheel->dataArr->size(), 3);
    const QString first = wheel->dataArr->first().giftid();
    clock.advance(400);
    ASSERT_TRUE(view_testing::tap(wheel->eview->btn));
    clock.advance(5700);
    ASSERT_TRUE(view_testing::tap(wheel->bao->btnImg));
    clock.advance(100);
    ASSERT_TRUE(server.waitForRequests(prize_replies::claimPath, 1));
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_TRUE(wheel->bao->getResouce);
    EXPECT_EQ(wheel->dataArr->size(), 2);
    clock.advance(2000);
    closeSheet();

    auto *record = new ChoujiangViewController;
    navigation->pushViewController(record, false);
    ASSERT_TRUE(testing_support::waitUntil([record] { return !record->dataArr().isEmpty(); }));
    EXPECT_EQ(record->dataArr().first().money(), QStringLiteral("18.88")) << first.toStdString();
}
