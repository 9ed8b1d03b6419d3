/*
 * Checks that a transfer report whose answer never arrives can still be found by the member. For a
 * bank form and a wallet form in turn, the test opens the recharge hub, submits the report while
 * the server withholds its answer, reads the notice, goes back to the hub and opens its records.
 * The fixture replaces the base class's navigation with one rooted in a tab bar, so the screens
 * the hub pushes land where the test can see them. Buttons are pressed the way a screen reader
 * does it, so they need a name and must be on screen.
 */
#include "Common/AppState.h"
#include "Common/TabBarRoot.h"
#include "platform/views/Button.h"
#include "platform/views/Window.h"
#include "platform/views/ScrollView.h"
#include "platform/views/TableView.h"
#include "tests/fixtures/RechargeReplies.h"
#include "tests/wallet/TransferForms.h"
#include "ui/UncertainOutcome.h"
#include "wallet/RechargeRecordVC.h"
#include "wallet/RechargeVC.h"
#include "wallet/XianxiaPayVC.h"
#include "wallet/XxyinlianVC.h"

#include <functional>

namespace {

// The app's tab root, on the second tab: the hub's screens go on its navigation.
class HubTabRoot : public TabBarRoot {
public:
    // Registers itself in the shared app state, which outlives the test; TearDown resets that
    // state.
    HubTabRoot() { AppState::shared()->customTabBar = this; }
    int selectedIndex() const override { return 1; }
};

// A transfer report whose answer is lost, sent from a form the recharge hub opened.
class LostReportRecordsTest : public TransferFormTest {
protected:
    void SetUp() override
    {
        TransferFormTest::SetUp();
        // Comes after the base set-up, whose navigation it replaces. The window gets the new one
        // as its root so that its views are on screen and can be searched.
        navigation = new NavigationController(new HubTabRoot);
        Window::key()->setRootViewController(navigation);
    }
    void TearDown() override
    {
        TransferFormTest::TearDown();
        AppState::shared()->resetForTesting();
    }
    ViewController *top() const { return navigation->viewControllers().last(); }
    // The button on screen that a screen reader names `name`.
    static Button *namedButton(const QString &name)
    {
        // The predicate accepts nothing but a Button, which is what makes the static_cast below
        // valid. Hidden buttons are skipped; if several match, the first is taken, and with no
        // match the result is null.
        const QList<View *> found = view_testing::findViews([&name](View *view) {
            return qobject_cast<Button *>(view) && view->accessibleName() == name && view_testing::isShown(view);
        });
        return found.isEmpty() ? nullptr : static_cast<Button *>(found.first());
    }
};

}  // namespace

TEST_F(LostReportRecordsTest, TheNoticeSendsTheMemberToTheHubsRecordsWhichListTheReport)
{
    struct Case {
        const char *name;
        // Opens the form on top of the hub and fills it, but leaves the sending to the loop, which
        // treats both forms alike through their common base.
        std::function<TransferFormVC *()> fill;
    };
    const QList<Case> cases{
        {"bank transfer",
         [this]() -> TransferFormVC * {
             auto *form = openForm<XxyinlianVC>(
                 OfflineWalletDesk::bankAccount(101, QStringLiteral("中国工商银行"), QStringLiteral("杭州永顺商贸有限公司"),
                                                QStringLiteral("6222021202041234567"), QStringLiteral("杭州西湖支行")),
                 1);
             form->nickText->setText(QStringLiteral("李四"));
             form->accText->setText(QStringLiteral("6222020200112233445"));
             form->timeText->setText(QStringLiteral("工商银行"));
             // The amount is what the report is recognised by at the end, where the records must
             // show 500 元.
             form->jineText->setText(QStringLiteral("500"));
             return form;
         }},
        {"wallet transfer",
         [this]() -> TransferFormVC * {
             auto *form = openForm<XianxiaPayVC>(
                 OfflineWalletDesk::walletAccount(201, QStringLiteral("张丽"), QStringLiteral("zhangli_pay@example.com"), {}),
                 2);
             form->userText->setText(QStringLiteral("王小明"));
             form->jineText->setText(QStringLiteral("500"));
             return form;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each form, so that the single record expected later can only be the one this
        // round sent.
        desk.transfers = {};
        server.on("GET", recharge_replies::payStatePath,
                  FakeReply::json(recharge_replies::channelList(
                      {recharge_replies::channel(1, 10, QStringLiteral("银行转账"), 1, 100, 50000, 1, 1),
                       recharge_replies::channel(1, 11, QStringLiteral("支付宝转账"), 2, 100, 50000, 1, 2)})));
        // The hub as the wallet home opens it.
        auto *hub = new RechargeVC;
        hub->enterType = 2;
        open(hub);
        // Only the submit path loses its answers; the server still takes the report, and the
        // records can be loaded as usual.
        server.loseAnswers(OfflineWalletDesk::submitPath);
        TransferFormVC *form = c.fill();
        // The button lies below the fold; a screen reader scrolls it into sight before it presses.
        form->formScrollView()->scrollRectToVisible(form->submitButton->frame(), false);
        form->view()->layoutIfNeeded();
        ASSERT_TRUE(view_testing::pressByAccessibility(form->submitButton));
        ASSERT_TRUE(testing_support::waitUntil([] { return alert_testing::alertLabels().size() > 1; }));
        // The notice must be the one for an unknown outcome that names the transfer records, not a
        // plain failure, which would invite a second transfer.
        EXPECT_TRUE(view_testing::findLabel(UncertainOutcome::text(UncertainOutcome::transferRecords)));
        pressAlertOk();

        // Returns to the hub whatever lies above it. The layout pass gives its views their frames
        // before the search for a visible button.
        navigation->popToViewController(hub, false);
        hub->view()->layoutIfNeeded();
        Button *records = namedButton(QStringLiteral("查看记录"));
        ASSERT_TRUE(records) << "the hub offers its records to a screen reader";
        ASSERT_TRUE(view_testing::pressByAccessibility(records));
        ASSERT_TRUE(testing_support::waitUntil([this] { return qobject_cast<RechargeRecordVC *>(top()) != nullptr; }));
        auto *list = static_cast<RechargeRecordVC *>(top());
        // The row can only come from the server: the form never learned that its report was taken.
        ASSERT_TRUE(testing_support::waitUntil([list] { return list->dataArray().size() == 1; }));
        EXPECT_TRUE(view_testing::findLabel(QStringLiteral("500 元"))) << "the lost report, as the server took it";
        navigation->popToRootViewController(false);
        // Drops this round's scripted replies, the channel list among them, then puts the desk's
        // handlers back for the next form.
        server.clear();
        desk.serve(server);
    }
}
