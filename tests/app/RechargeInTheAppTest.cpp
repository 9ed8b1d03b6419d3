/*
 * Walks a member through paying for a recharge by real taps in the running app, while a fake
 * operator in the same process answers the requests. The fixture scripts one channel and rebuilds
 * the root, a shared walk leads from the recharge tab to the payment page, and the cases then
 * choose what the order's status reply says. The last two cases drop those replies and serve the
 * local run's data set instead. Screens change asynchronously, so nearly every tap is followed by
 * a wait on the top controller before it is cast and used.
 */
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/LCPanNavigationController.h"
#include "Common/UserManager.h"
#include "app/AppDelegate.h"
#include "app/CustomTabBarViewController.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/TextField.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/app/AppTestServer.h"
#include "tests/fixtures/RechargeReplies.h"
#include "tests/fixtures/local/LocalRecharge.h"
#include "tests/fixtures/local/LocalRooms.h"
#include "tests/fixtures/offline_wallet/LocalOfflineWallet.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/AlertTesting.h"
#include "ui/LoadVeil.h"
#include "ui/Mytable.h"
#include "wallet/ChatRechargeTVC.h"
#include "wallet/ChatRechargeVC.h"
#include "wallet/ChatResultVC.h"
#include "wallet/PayFailViewController.h"
#include "wallet/RechLog.h"
#include "wallet/RechargeVC.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

using namespace recharge_replies;
using testing_support::waitUntil;

namespace {

// Read afresh on every call, so a wait that polls it notices a push or pop as soon as the stack
// changes.
ViewController *top() { return app_testing::rootNavigation()->topViewController(); }

// The base screen's back button, at the left of its navigation view.
void tapBack() { view_testing::tapAt(QPointF(22, 42)); }

// A signed-in member on the recharge tab of the app's own four-tab root,
// paying an order with the QR code of a WeChat channel.
class RechargeInTheApp : public ::testing::Test {
protected:
    // The order matters: old replies are cleared first, then the member, the settings and the new
    // replies are put in place, and the root is rebuilt last so that its screens start out with
    // all of them.
    void SetUp() override
    {
        app_testing::launchApp();
        FakeOperator &server = app_testing::server();
        server.clear();
        UserManager::sharedUser()->setMemberid(QStringLiteral("10001"));
        UserManager::sharedUser()->setGuid(QStringLiteral("g1"));
        // With this value stored, the walks meet no guide over the recharge tab. The case that
        // wants the guide removes the key again.
        UserDefaults::standard().setString(QStringLiteral("today2"), QStringLiteral("99999999999"));
        AppState::shared()->networkStatus = QStringLiteral("WiFi");
        server.on("GET", payStatePath, FakeReply::json(channelList({channel(2, 20, "微信扫码", 1, 10, 5000, 1, 3)})));
        server.on("GET", accountStatePath, FakeReply::json(QJsonObject{{"flag", 1}, {"state", 0}}));
        server.on("GET", balancePath, FakeReply::json(QJsonObject{{"flag", 1}, {"result", "88.00"}}));
        // The order's payurl leads back to this same fake server, where scriptProvider sets up the
        // provider's side, so no request for the payment page needs an outside host.
        server.on("GET", rechargePath,
                  FakeReply::json(QJsonObject{{"flag", 1}, {"result", "CZ1"}, {"payurl", providerAddress(server, "qr")}}));
        scriptProvider(server);
        app_testing::rebuildRoot();
    }
    // Signs out and drops the replies before rebuilding, so the next case inherits neither this
    // member nor a stack of payment screens.
    void TearDown() override
    {
        Common::loginQuit();
        app_testing::server().clear();
        app_testing::rebuildRoot();
    }

    // From the recharge tab to the payment page of an order of 100, by taps.
    ChatRechargeTVC *walkToThePaymentPage()
    {
        // The checks in this method are EXPECT because gtest's ASSERT macros can only return from
        // a void function. A failed step is therefore recorded and the walk goes on, and callers
        // must assert on the returned page.
        CustomTabBarViewController *tabBar = AppDelegate::shared()->customTabBar();
        // Tag 101 is the tab whose navigation stack sits at index 1 of viewControllers, read on
        // the next line.
        EXPECT_TRUE(view_testing::tap(tabBar->tabView->viewWithTag(101)));
        auto *hub = qobject_cast<RechargeVC *>(tabBar->viewControllers().value(1)->viewControllers().value(0));
        // PayType becomes 20 once the scripted channel is the chosen one; tapping the pay button
        // earlier would start an order without it.
        EXPECT_TRUE(hub && waitUntil([hub] { return hub->tabelView && !hub->tabelView->isHidden() && hub->PayType == 20; }));
        EXPECT_TRUE(waitUntil([] { return AppState::shared()->state == 0; }));
        EXPECT_TRUE(view_testing::tap(hub->zhifuBut));
        EXPECT_TRUE(waitUntil([] { return qobject_cast<ChatRechargeVC *>(top()); }));
        auto *entry = qobject_cast<ChatRechargeVC *>(top());
        // A null result ends the caller at its ASSERT_TRUE(page), so a walk that stalls here fails
        // the case without touching a missing screen.
        if (!entry)
            return nullptr;
        EXPECT_TRUE(view_testing::typeInto(entry->czMoneyText, QStringLiteral("100")));
        EXPECT_TRUE(view_testing::tap(entry->nextBut));
        EXPECT_TRUE(waitUntil([] { return qobject_cast<ChatRechargeTVC *>(top()); }));
        auto *page = qobject_cast<ChatRechargeTVC *>(top());
        // Both conditions are needed: the page has finished filling, and its paid button accepts
        // taps, which the callers press next.
        EXPECT_TRUE(page && waitUntil([page] { return page->wancheng && page->yizhifuBut->isUserInteractionEnabled(); }));
        // The veil is awaited apart from the button, since an enabled button alone doesn't show
        // that the loading cover has gone.
        EXPECT_TRUE(waitUntil([] { return view_testing::findViews([](View *v) { return qobject_cast<LoadVeil *>(v); }).isEmpty(); }));
        return page;
    }
    // Sets what the next status question gets. It is called after the walk and before the tap on
    // the paid button; a later call takes over from an earlier one, which the failed-order case
    // uses to turn a refusal into a success.
    void answerPaid(const QJsonObject &status) { app_testing::server().on("GET", statusPath, FakeReply::json(status)); }
};

}  // namespace

TEST_F(RechargeInTheApp, APaidOrderEndsOnSuccessAndBackReachesTheFourTabRoot)
{
    ChatRechargeTVC *page = walkToThePaymentPage();
    ASSERT_TRUE(page);
    answerPaid(QJsonObject{{"flag", 1}});
    ASSERT_TRUE(view_testing::tap(page->yizhifuBut));
    ASSERT_TRUE(waitUntil([] { return qobject_cast<ChatResultVC *>(top()); }));
    // The 100 is the amount the walk typed, carried through the entry and payment pages.
    EXPECT_EQ(qobject_cast<ChatResultVC *>(top())->czMoney->text(), QStringLiteral("充值金额 100 元"));
    // The four are the tab bar root, the amount entry, the payment page and the result.
    EXPECT_EQ(app_testing::rootNavigation()->viewControllers().size(), 4);
    view_testing::saveShot(QStringLiteral("recharge_success"));
    tapBack();
    // One tap on back has to drop from four controllers to one, passing over the payment page and
    // the entry, so a paid order can't be reached again that way.
    ASSERT_TRUE(waitUntil([] { return app_testing::rootNavigation()->viewControllers().size() == 1; }));
    EXPECT_EQ(top(), AppDelegate::shared()->customTabBar());
}

TEST_F(RechargeInTheApp, DoneOpensTheOnlineRecordsWhoseBackReachesTheFourTabRoot)
{
    ChatRechargeTVC *page = walkToThePaymentPage();
    ASSERT_TRUE(page);
    answerPaid(QJsonObject{{"flag", 1}});
    ASSERT_TRUE(view_testing::tap(page->yizhifuBut));
    ASSERT_TRUE(waitUntil([] { return qobject_cast<ChatResultVC *>(top()); }));
    ASSERT_TRUE(view_testing::tap(qobject_cast<ChatResultVC *>(top())->wanchengBut));
    ASSERT_TRUE(waitUntil([] { return qobject_cast<RechLog *>(top()); }));
    EXPECT_TRUE(qobject_cast<RechLog *>(top())->isChatRechargeTV);
    // Lets the requests that the records page started finish before back takes the page away.
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    tapBack();
    ASSERT_TRUE(waitUntil([] { return app_testing::rootNavigation()->viewControllers().size() == 1; }));
}

TEST_F(RechargeInTheApp, AFailedOrderReturnsToThePaymentPageWithAUsablePaidButton)
{
    ChatRechargeTVC *page = walkToThePaymentPage();
    ASSERT_TRUE(page);
    answerPaid(QJsonObject{{"flag", 0}, {"msg", "充值失败"}});
    // The first pass leaves the failure screen by the back button, the second by the button in its
    // content. The second pass also shows that the paid button still works after a first refusal.
    for (const bool contentButton : {false, true}) {
        ASSERT_TRUE(view_testing::tap(page->yizhifuBut));
        ASSERT_TRUE(waitUntil([] { return qobject_cast<PayFailViewController *>(top()); }));
        view_testing::saveShot(QStringLiteral("recharge_failure"));
        // The unbraced branches are sound because gtest's macros are built to keep a following
        // else with the outer if.
        if (contentButton)
            ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("返回重新查询"))));
        else
            tapBack();
        // Compares pointers, so a fresh payment page in place of the original one would fail.
        ASSERT_TRUE(waitUntil([page] { return top() == page; }));
        EXPECT_TRUE(page->yizhifuBut->isUserInteractionEnabled());
    }
    // Counted before the new answer and the tap: if two questions were asked so far, the wait
    // below wants a third, proving that the button asks the operator again instead of reusing the
    // refusal.
    const int asked = int(app_testing::server().requests(statusPath).size());
    answerPaid(QJsonObject{{"flag", 1}});
    ASSERT_TRUE(view_testing::tap(page->yizhifuBut));
    EXPECT_TRUE(app_testing::server().waitForRequests(statusPath, asked + 1));
    EXPECT_TRUE(waitUntil([] { return qobject_cast<ChatResultVC *>(top()); }));
}

// The local run's own data set: its channels of both kinds fill the hub,
// and each online channel's order reaches a payment page that fills.
TEST_F(RechargeInTheApp, TheLocalRunsChannelsFillTheHubAndTheirPaymentPages)
{
    FakeOperator &server = app_testing::server();
    // Removes the fixture's single channel too, so the hub can only fill from the data set. The
    // balance reply goes with it and has to be scripted again.
    server.clear();
    server.on("GET", balancePath, FakeReply::json(QJsonObject{{"flag", 1}, {"result", "88.00"}}));
    local_recharge::serve(server, local_rooms::readDataSet(local_recharge::defaultDataSetFile()),
                          std::make_shared<LocalLedger>(88.0, QJsonArray{}, QString(), QString()));
    // Without the stored value the guide comes up over the hub, and this case checks it before
    // tapping it away.
    UserDefaults::standard().removeObject(QStringLiteral("today2"));
    CustomTabBarViewController *tabBar = AppDelegate::shared()->customTabBar();
    ASSERT_TRUE(view_testing::tap(tabBar->tabView->viewWithTag(101)));
    auto *hub = qobject_cast<RechargeVC *>(tabBar->viewControllers().value(1)->viewControllers().value(0));
    // The five online and three offline channels are those of the data set file; adding or
    // removing one there means changing these counts.
    ASSERT_TRUE(hub && waitUntil([hub] { return hub->channels().onlineCount() == 5; }));
    EXPECT_EQ(hub->channels().offlineCount(), 3);
    ASSERT_TRUE(waitUntil([tabBar] { return tabBar->czmask != nullptr; }));
    EXPECT_TRUE(view_testing::isShown(tabBar->czdiImag)) << "the strip dims the tab bar";
    view_testing::saveShot(QStringLiteral("recharge_local_hub_guide"));
    ASSERT_TRUE(view_testing::tap(tabBar->czmask));
    ASSERT_TRUE(waitUntil([] { return AppState::shared()->state == 0; }));
    view_testing::saveShot(QStringLiteral("recharge_local_hub"));

    for (int row = 0; row < hub->channels().onlineCount(); ++row) {
        SCOPED_TRACE(row);
        // Each pass begins at the tab root, without animation; for row 0 the stack is already
        // there and nothing is popped.
        app_testing::rootNavigation()->popToRootViewController(false);
        ASSERT_TRUE(waitUntil([] { return app_testing::rootNavigation()->viewControllers().size() == 1; }));
        hub->tabelView->scrollToRow({0, row}, TableView::ScrollPosition::None, false);
        ASSERT_TRUE(view_testing::tap(hub->tabelView->cellForRow({0, row})));
        // Online channels fill rows 0 to onlineCount() - 1, so with five of them this scrolls to
        // row 5, just past the last, to bring the pay button within reach of a tap.
        hub->tabelView->scrollToRow({0, hub->channels().onlineCount()}, TableView::ScrollPosition::None, false);
        ASSERT_TRUE(view_testing::tap(hub->zhifuBut));
        ASSERT_TRUE(waitUntil([] { return qobject_cast<ChatRechargeVC *>(top()); }));
        auto *entry = qobject_cast<ChatRechargeVC *>(top());
        // Takes the minimum from the entry page itself, so the amount suits whichever channel the
        // row holds.
        ASSERT_TRUE(view_testing::typeInto(entry->czMoneyText, QString::number(entry->minInt)));
        ASSERT_TRUE(view_testing::tap(entry->nextBut));
        ASSERT_TRUE(waitUntil([] { return qobject_cast<ChatRechargeTVC *>(top()); }));
        auto *page = qobject_cast<ChatRechargeTVC *>(top());
        ASSERT_TRUE(waitUntil([page] { return page->wancheng; }));
        EXPECT_TRUE(page->yizhifuBut->isUserInteractionEnabled());
        EXPECT_TRUE(waitUntil([] { return view_testing::findViews([](View *v) { return qobject_cast<LoadVeil *>(v); }).isEmpty(); }));
        view_testing::saveShot(QStringLiteral("recharge_local_page_%1").arg(row));
    }
}

// The local run's recharge paid in the app leads the online records it opens,
// before the data set's rows of earlier days.
TEST_F(RechargeInTheApp, TheLocalRunsPaidRechargeLeadsTheOnlineRecords)
{
    FakeOperator &server = app_testing::server();
    server.clear();
    server.on("GET", balancePath, FakeReply::json(QJsonObject{{"flag", 1}, {"result", "88.00"}}));
    // One ledger joins the two services: the recharge handlers are given it, and the records
    // handlers read it through lambdas at request time, so an order paid during the case appears
    // in the list. Each lambda holds its own shared_ptr, which keeps the ledger alive as long as
    // the handlers.
    const auto ledger = std::make_shared<LocalLedger>(88.0, QJsonArray{}, QString(), QString());
    local_recharge::serve(server, local_rooms::readDataSet(local_recharge::defaultDataSetFile()), ledger);
    local_offline_wallet::serve(server, [ledger] { return ledger->rechargeRecords(); },
                                [ledger] { return ledger->withdrawalRecords(); });
    CustomTabBarViewController *tabBar = AppDelegate::shared()->customTabBar();
    ASSERT_TRUE(view_testing::tap(tabBar->tabView->viewWithTag(101)));
    auto *hub = qobject_cast<RechargeVC *>(tabBar->viewControllers().value(1)->viewControllers().value(0));
    ASSERT_TRUE(hub && waitUntil([hub] { return hub->channels().onlineCount() > 0; }));
    ASSERT_TRUE(waitUntil([] { return AppState::shared()->state == 0; }));
    ASSERT_TRUE(view_testing::tap(hub->tabelView->cellForRow({0, 0})));
    hub->tabelView->scrollToRow({0, hub->channels().onlineCount()}, TableView::ScrollPosition::None, false);
    ASSERT_TRUE(view_testing::tap(hub->zhifuBut));
    ASSERT_TRUE(waitUntil([] { return qobject_cast<ChatRechargeVC *>(top()); }));
    auto *entry = qobject_cast<ChatRechargeVC *>(top());
    // Kept as text now, because the record is compared with it after the entry page has been left.
    const QString amount = QString::number(entry->minInt);
    ASSERT_TRUE(view_testing::typeInto(entry->czMoneyText, amount));
    ASSERT_TRUE(view_testing::tap(entry->nextBut));
    ASSERT_TRUE(waitUntil([] { return qobject_cast<ChatRechargeTVC *>(top()); }));
    auto *page = qobject_cast<ChatRechargeTVC *>(top());
    ASSERT_TRUE(waitUntil([page] { return page->wancheng && page->yizhifuBut->isUserInteractionEnabled(); }));
    ASSERT_TRUE(waitUntil([] { return view_testing::findViews([](View *v) { return qobject_cast<LoadVeil *>(v); }).isEmpty(); }));
    // The operator answers its first question on an order that it is still being paid.
    ASSERT_TRUE(view_testing::tap(page->yizhifuBut));
    ASSERT_TRUE(waitUntil([] { return alert_testing::alertLabels().contains(QStringLiteral("充值中...")); }));
    ASSERT_TRUE(alert_testing::pressOk());
    // The first question leaves the order unpaid and the member on the same page. Only when the
    // button takes taps again can the second question be asked, and that one brings the result.
    ASSERT_TRUE(waitUntil([page] { return page->yizhifuBut->isUserInteractionEnabled(); }));
    ASSERT_TRUE(view_testing::tap(page->yizhifuBut));
    ASSERT_TRUE(waitUntil([] { return qobject_cast<ChatResultVC *>(top()); }));
    ASSERT_TRUE(view_testing::tap(qobject_cast<ChatResultVC *>(top())->wanchengBut));
    ASSERT_TRUE(waitUntil([] { return qobject_cast<RechLog *>(top()); }));

    auto *records = qobject_cast<RechLog *>(top());
    // The expected rows come from the same default file, so editing its recharges doesn't break
    // the case.
    const QJsonArray fixed =
        local_rooms::readDataSet(local_offline_wallet::defaultDataSetFile()).value(QStringLiteral("recharges")).toArray();
    // Waits for the exact size, the file's rows plus the new one: with four rows in the file,
    // five. A payment recorded twice would fail here.
    ASSERT_TRUE(waitUntil([records, &fixed] { return records->dataArr().size() == 1 + fixed.size(); }));
    const ChongzhiModel &paid = records->dataArr().first();
    EXPECT_EQ(paid.amount(), amount);
    EXPECT_EQ(paid.status(), QStringLiteral("1"));
    // The time of payment isn't known beforehand, so it is checked against the ledger's own newest
    // entry.
    EXPECT_EQ(paid.add_time(), ledger->page(1, 1).first()[QStringLiteral("add_time")].toString());
    // The file's row 0 is expected at index 1, row 1 at index 2 and so on, so the file's order
    // must survive behind the new record.
    for (int row = 0; row < fixed.size(); ++row)
        EXPECT_EQ(records->dataArr().at(1 + row).add_time(), fixed.at(row)[QStringLiteral("add_time")].toString());
    view_testing::saveShot(QStringLiteral("recharge_local_records"));
}
