/*
 * Presses the buttons that move money or change an account while the connection breaks, and counts
 * how many requests reach the server. Four openers each bring a screen to the point where one
 * press sends its request, and a table pairs them with the path, the notice and the state the
 * button must end in. The loop then presses during the request, under the notice and, where the
 * button comes back, once more after it. The fixture's methods are public because the table takes
 * their addresses from a test class derived from it.
 */
#include "platform/views/Button.h"
#include "platform/views/ScrollView.h"
#include "platform/views/TextField.h"
#include "tests/fixtures/RechargeReplies.h"
#include "tests/fixtures/offline_wallet/OfflineWalletDesk.h"
#include "tests/wallet/WalletTesting.h"
#include "ui/UncertainOutcome.h"
#include "wallet/ChatRechargeVC.h"
#include "wallet/XianxiaPayVC.h"
#include "wallet/bankVC.h"
#include "wallet/withdrawCashVC.h"
#include "wallet/withdrawCashView.h"

using namespace wallet_testing;

namespace {

// Each request of the wallet that changes money or an account, pressed twice
// by a screen reader while the server breaks the connection before answering.
class MoneyPressesTest : public WalletTest {
public:
    void SetUp() override
    {
        WalletTest::SetUp();
        AppState::shared()->networkStatus = QStringLiteral("WiFi");
        server.on("GET", recharge_replies::payStatePath,
                  FakeReply::json(recharge_replies::channelList(
                      {recharge_replies::channel(2, 20, QStringLiteral("微信"), 1, 100, 5000, 1, 3)})));
    }

    // Each opens its screen with a request ready to send and returns the button that sends it.

    Button *withdrawal()
    {
        auto *form = open(new withdrawCashVC, wallet_replies::drawTimesPath);
        // The form's hint is filled by a reply; until then the form is not ready to send. EXPECT
        // is used since ASSERT cannot return from a method with a result.
        EXPECT_TRUE(testing_support::waitUntil([form] { return !form->tixianView->tishiLab->text().isEmpty(); }));
        form->tixianView->quField->setText(QStringLiteral("100"));
        form->tixianView->tiField->setText(QStringLiteral("pw"));
        return form->tixianView->confirmBtn;
    }
    Button *cardChange()
    {
        auto *screen = new bankVC;
        screen->setType(2);
        open(screen, wallet_replies::bankCardPath);
        // The button stays hidden until the card has loaded. Only the password is typed; the other
        // fields keep what the reply put there.
        EXPECT_TRUE(testing_support::waitUntil([screen] { return !screen->confirmBtn->isHidden(); }));
        screen->passField->setText(QStringLiteral("pw"));
        return screen->confirmBtn;
    }
    Button *transferReport()
    {
        auto *form = new XianxiaPayVC;
        // The form is built without the hub, so the account, the kind and the limits must be set
        // by hand before it is pushed. The 300 entered below lies between 100 and 50000.
        form->model = Accountmodel::withDictionary(
            OfflineWalletDesk::walletAccount(201, QStringLiteral("张丽"), QStringLiteral("zhangli_pay@example.com"), {}));
        form->payType = 2;
        form->max = 50000;
        form->min = 100;
        navigation->pushViewController(form, false);
        // There is no particular request to wait for here, so the test lets everything come to
        // rest before it types.
        settle();
        form->userText->setText(QStringLiteral("王小明"));
        form->jineText->setText(QStringLiteral("300"));
        // The button lies below the fold; a screen reader scrolls it into sight before it presses.
        form->formScrollView()->scrollRectToVisible(form->submitButton->frame(), false);
        form->view()->layoutIfNeeded();
        return form->submitButton;
    }
    Button *rechargeOrder()
    {
        ChatRechargeVC *entry = wallet_testing::bankCardRecharge();
        open(entry, wallet_replies::amountPath);
        entry->czMoneyText->setText(QStringLiteral("100"));
        return entry->nextBut;
    }
};

}  // namespace

TEST_F(MoneyPressesTest, ABrokenRequestArrivesOnceAndSaysWhereToLook)
{
    struct Case {
        const char *name;
        // A pointer to a method of the fixture, called on the running test, so each case opens its
        // screen only when its turn comes.
        Button *(MoneyPressesTest::*open)();
        QString path;
        QString check;  // where the notice sends the member
        // Whether the balance is asked again after the failure, by the time the notice is on
        // screen.
        bool asksBalance;
        // Whether the button works again after OK. The transfer report's does not, so the same
        // form cannot report twice.
        bool buttonBack;
    };
    const QList<Case> cases{
        {"withdrawal", &MoneyPressesTest::withdrawal, wallet_replies::drawMoneyPath, UncertainOutcome::accountRecords,
         true, true},
        {"bank card", &MoneyPressesTest::cardChange, wallet_replies::changeBankCardPath, UncertainOutcome::bankCard,
         false, true},
        {"transfer report", &MoneyPressesTest::transferReport, OfflineWalletDesk::submitPath,
         UncertainOutcome::transferRecords, false, false},
        {"recharge order", &MoneyPressesTest::rechargeOrder, recharge_replies::rechargePath,
         UncertainOutcome::accountRecords, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The 300 ms keep the request open long enough for the second press to fall within it; the
        // connection then breaks without an answer.
        server.on("GET", c.path, FakeReply::drop().delayed(300));
        Button *button = (this->*c.open)();
        // Taken after the screen has opened, because opening may ask the balance itself and that
        // must not count as a refresh.
        const qsizetype balanceAsked = server.requests(wallet_replies::amountPath).size();
        // A second press while the request is out, and another once its failure is on screen.
        ASSERT_TRUE(view_testing::pressByAccessibility(button));
        ASSERT_TRUE(view_testing::pressByAccessibility(button));
        ASSERT_TRUE(server.waitForRequests(c.path, 1));
        ASSERT_TRUE(testing_support::waitUntil([] { return !shownAlertText().isEmpty(); }));
        EXPECT_EQ(alertText(), UncertainOutcome::text(c.check));
        EXPECT_FALSE(button->isUserInteractionEnabled()) << "not back before the member has read the notice";
        // The result is ignored, since a disabled button may refuse the press; what matters is the
        // request count at the end.
        view_testing::pressByAccessibility(button);
        // Compared before OK is pressed, so a refresh seen here comes from the failure and not
        // from closing the notice.
        EXPECT_EQ(server.requests(wallet_replies::amountPath).size() > balanceAsked, c.asksBalance);
        pressOk();
        EXPECT_EQ(button->isUserInteractionEnabled(), c.buttonBack);
        if (c.buttonBack) {
            // A press now is the member's choice, and it is the second request.
            ASSERT_TRUE(view_testing::pressByAccessibility(button));
            ASSERT_TRUE(server.waitForRequests(c.path, 2));
            ASSERT_TRUE(testing_support::waitUntil([] { return !shownAlertText().isEmpty(); }));
            // The second request is dropped as well, so its notice has to go before the next case
            // opens a screen.
            alert_testing::closeAlerts();
        }
        // For a withdrawal four presses give two requests: the first and the one after OK. For a
        // transfer report three presses give one. The count also rules out an automatic resend
        // after the dropped connection, which could move the money twice.
        EXPECT_EQ(server.requests(c.path).size(), c.buttonBack ? 2 : 1) << "sent once for each press the member chose";
        navigation->popToRootViewController(false);
    }
}
