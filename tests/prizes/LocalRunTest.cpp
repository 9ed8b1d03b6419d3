// The local run's gift draw (scripts/run): the data set's member is granted
// gifts, and the local operator accepts their claims, pays them into the
// member's ledger and records them.
#include "tests/prizes/PrizesTesting.h"

#include "platform/core/Clock.h"
#include "platform/core/Gmt8.h"
#include "prizes/ChoujiangViewController.h"
#include "tests/fixtures/local/LocalPrizes.h"
#include "tests/fixtures/local/LocalRooms.h"

namespace {

class LocalRun : public PrizesTest {
protected:
    void SetUp() override
    {
        PrizesTest::SetUp();
        // Clearing comes after the base set-up and before serve(), so replies registered earlier
        // are gone and those of LocalPrizes stay.
        server.clear();
        prizes.serve(server, ledger);
        UserManager *member = UserManager::sharedUser();
        member->setMemberid(QStringLiteral("10001"));
        member->setSessionToken(QStringLiteral("fake-session-token"));
        member->setAccessToken(QStringLiteral("fake-access-token"));
    }

    // The opening balance of 1000.0 is the base of the wallet check below. The ledger is shared,
    // so the test reads the same account that the claims are paid into.
    std::shared_ptr<LocalLedger> ledger = std::make_shared<LocalLedger>(1000.0, QJsonArray{}, QString(), QString());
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
    // Advancing the held clock does not deliver network traffic, so the test waits for the claim
    // and then for its answer before it reads the list or the balance.
    ASSERT_TRUE(server.waitForRequests(prize_replies::claimPath, 1));
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_TRUE(wheel->bao->getResouce);
    EXPECT_EQ(wheel->dataArr->size(), 2);
    // 1000.00 plus the drawn 18.88 makes 1018.88; the record's first row must show the same 18.88.
    EXPECT_EQ(ledger->balanceText(), QStringLiteral("1018.88")) << "the packet goes into the wallet";
    clock.advance(2000);
    closeSheet();

    auto *record = new ChoujiangViewController;
    navigation->pushViewController(record, false);
    ASSERT_TRUE(testing_support::waitUntil([record] { return !record->dataArr().isEmpty(); }));
    EXPECT_EQ(record->dataArr().first().money(), QStringLiteral("18.88")) << first.toStdString();
    // Written in the operator's time.
    const QString time = record->dataArr().first().day() + u' ' + record->dataArr().first().hour();
    // The row's text is read as GMT+8, so the machine's own time zone does not matter. qAbs lets
    // the row be up to 20 seconds early or late.
    EXPECT_LE(qAbs(Gmt8::parse(time, QStringLiteral("yyyy-MM-dd HH:mm:ss")).secsTo(Clock::now())), 20) << time.toStdString();
}
