/*
 * Sends two orders that change something at the server, pops their screens while the reply is
 * still delayed, and checks what that reply then does. A bank transfer report and a recharge order
 * are each described by a LeftOrder, which joins the scripted path and reply with the steps to
 * submit and the outcome to expect. Both tests walk the same list. The first keeps the member
 * signed in and expects the outcome on the window; the second changes the member before the reply
 * and expects no trace of it.
 */
#include "platform/core/UserDefaults.h"
#include "platform/views/TextField.h"
#include "tests/fixtures/offline_wallet/OfflineWalletDesk.h"
#include "tests/wallet/RechargeTesting.h"
#include "tests/wallet/WalletTesting.h"
#include "wallet/ChatRechargeTVC.h"
#include "wallet/ChatRechargeVC.h"
#include "wallet/DepositorNames.h"
#include "wallet/XxyinlianVC.h"

#include <QPointer>
#include <functional>

using namespace recharge_testing;
using testing_support::waitUntil;

namespace {

// A screen whose request changes something at the server, sent and then left.
struct LeftOrder {
    const char *name;
    // Both the scripted reply and the request counts go by this path, so it has to be the one that
    // the button's request asks.
    QString path;
    QJsonObject reply;
    // Opens the screen, fills it and taps its button.
    std::function<ViewController *(NavigationController *)> submit;
    // Waits for the outcome on the window and checks what the reply left behind.
    std::function<void()> checkOutcome;
};

class OutlivedOrdersTest : public RechargeTest {
protected:
    void SetUp() override
    {
        RechargeTest::SetUp();
        // The recharge order's submit step waits for this balance on the screen before it types,
        // so the two texts must agree.
        server.on("GET", balancePath, FakeReply::json(QJsonObject{{"flag", 1}, {"result", "1250.50"}}));
        server.on("GET", payStatePath, FakeReply::json(channelList({channel(2, 20, "微信", 1, 100, 5000, 1, 3)})));
        // The provider stays silent: the payment page only has to come.
        server.on("POST", providerPath, FakeReply::hang());
        // The checks compare the stored order number and the depositor names exactly, so values
        // left by an earlier case must be gone first.
        UserDefaults::standard().removeObject(QStringLiteral("10001"));
        UserDefaults::standard().removeObject(QStringLiteral("orderid"));
    }

    // The recharge entry's outcome check captures the fixture, so the list must not outlive the
    // test that asked for it. The payment address is built from the server, which must already be
    // set up.
    QList<LeftOrder> leftOrders()
    {
        return {
            {"bank transfer report", OfflineWalletDesk::submitPath, QJsonObject{{"flag", 1}, {"msg", "提交成功"}},
             [](NavigationController *navigation) -> ViewController * {
                 auto *form = new XxyinlianVC;
                 form->model = Accountmodel::withDictionary(OfflineWalletDesk::bankAccount(
                     101, QStringLiteral("中国工商银行"), QStringLiteral("杭州永顺商贸有限公司"),
                     QStringLiteral("6222021202041234567"), QStringLiteral("杭州西湖支行")));
                 form->payType = 1;
                 form->max = 50000;
                 // The 500 entered below lies between this 100 and the 50000 above.
                 form->min = 100;
                 navigation->pushViewController(form, false);
                 // The outcome check expects this name to be the sole one stored for member 10001.
                 form->nickText->setText(QStringLiteral("李四"));
                 form->accText->setText(QStringLiteral("6222020200112233445"));
                 form->timeText->setText(QStringLiteral("工商银行"));
                 form->jineText->setText(QStringLiteral("500"));
                 form->submitButton->sendActions(Control::Event::TouchUpInside);
                 return form;
             },
             [] {
                 EXPECT_TRUE(alertShows(QStringLiteral("提交成功")));
                 EXPECT_EQ(DepositorNames::read(QStringLiteral("10001")), QStringList{"李四"});
             }},
            {"recharge order", rechargePath,
             QJsonObject{{"flag", 1}, {"result", "R9"}, {"payurl", providerAddress(server, "qr")}},
             [](NavigationController *navigation) -> ViewController * {
                 ChatRechargeVC *entry = wallet_testing::bankCardRecharge();
                 navigation->pushViewController(entry, false);
                 // The balance is fetched when the screen opens; waiting for it puts that reply
                 // behind us before the amount is typed.
                 EXPECT_TRUE(waitUntil([entry] { return entry->moneyLab->text() == QLatin1String("1250.50"); }));
                 EXPECT_TRUE(view_testing::typeInto(entry->czMoneyText, QStringLiteral("100")));
                 EXPECT_TRUE(view_testing::tap(entry->nextBut));
                 return entry;
             },
             [this] {
                 // The page goes on the app's root navigation.
                 ASSERT_TRUE(waitUntil([this] { return qobject_cast<ChatRechargeTVC *>(navigation->topViewController()); }));
                 auto *page = qobject_cast<ChatRechargeTVC *>(navigation->topViewController());
                 // R9 comes from the reply's result and 100 from the amount typed, so the page
                 // must join both although the entry screen has gone.
                 EXPECT_EQ(page->dingdan, QStringLiteral("R9"));
                 EXPECT_EQ(page->jine, QStringLiteral("100"));
                 EXPECT_EQ(UserDefaults::standard().stringForKey("orderid"), QStringLiteral("R9"));
             }},
        };
    }
};

}  // namespace

// The request is seen at the server before the pop, and the screen is seen destroyed before the
// outcome is checked, so the reply has to work without its screen.
TEST_F(OutlivedOrdersTest, AScreenLeftMidRequestStillAppliesTheReplyAndShowsItsOutcome)
{
    for (const LeftOrder &order : leftOrders()) {
        SCOPED_TRACE(order.name);
        // Answered once the screen has surely gone.
        server.on("GET", order.path, FakeReply::json(order.reply).delayed(300));
        // The server keeps its record over the whole loop, so the count is taken before each
        // submit and one more is expected.
        const qsizetype before = server.requests(order.path).size();
        QPointer<ViewController> screen = order.submit(navigation);
        ASSERT_TRUE(server.waitForRequests(order.path, int(before + 1)));
        navigation->popToRootViewController(false);
        // QPointer turns null when the screen is deleted; a leaked or still referenced screen
        // fails here.
        ASSERT_TRUE(waitUntil([&] { return screen.isNull(); }));
        order.checkOutcome();
        // Leaving the screen must not send the order a second time.
        EXPECT_EQ(server.requests(order.path).size(), before + 1);
        alert_testing::cancelAlerts();
        // Takes off the payment page that the recharge order pushed, so the next order starts from
        // the root again.
        navigation->popToRootViewController(false);
    }
}

TEST_F(OutlivedOrdersTest, AnAnswerAfterItsMemberSignedOutAndAnotherSignedInChangesAndShowsNothing)
{
    for (const LeftOrder &order : leftOrders()) {
        SCOPED_TRACE(order.name);
        // Answered once the other member has surely signed in.
        server.on("GET", order.path, FakeReply::json(order.reply).delayed(300));
        const qsizetype before = server.requests(order.path).size();
        order.submit(navigation);
        ASSERT_TRUE(server.waitForRequests(order.path, int(before + 1)));
        navigation->popToRootViewController(false);
        Common::loginQuit();
        UserManager::sharedUser()->setMemberid(QStringLiteral("20002"));
        UserManager::sharedUser()->setGuid(QStringLiteral("g-B"));
        // The checks below look for things that are absent, so they mean something only after the
        // late reply has come and the work it queued has run.
        ASSERT_TRUE(testing_support::waitUntilAnswered());
        ASSERT_TRUE(testing_support::waitForQueuedWork());
        EXPECT_TRUE(shownAlertTexts().isEmpty()) << qPrintable(shownAlertTexts().join(' '));
        // One controller is the root alone; a payment page would make it two.
        EXPECT_EQ(navigation->viewControllers().size(), 1) << "no payment page for the other member";
        EXPECT_TRUE(UserDefaults::standard().stringForKey("orderid").isEmpty());
        EXPECT_TRUE(DepositorNames::read(QStringLiteral("10001")).isEmpty());
        EXPECT_TRUE(DepositorNames::read(QStringLiteral("20002")).isEmpty());
        // Signs the first member in again, because the next order is sent as 10001.
        UserManager::sharedUser()->setMemberid(QStringLiteral("10001"));
        UserManager::sharedUser()->setGuid(awkwardGuid);
    }
}
