/*
 * Drives the wallet's screens against a fake server that answers from local data sets. One ledger
 * stands behind the rooms' balance, the record lists and the withdrawal handler, so what a test
 * submits through a form is what a later screen loads. SetUp wires the handlers to it, withdraw()
 * walks from the wallet home to a submitted form, and the tests then read other screens or the
 * ledger itself. Each step waits for the state the next one needs, because the replies arrive
 * asynchronously.
 */
#include "platform/views/Button.h"
#include "platform/views/TextField.h"
#include "tests/fixtures/account/AccountReplies.h"
#include "tests/fixtures/local/LocalRooms.h"
#include "tests/fixtures/local/LocalWallet.h"
#include "tests/fixtures/offline_wallet/LocalOfflineWallet.h"
#include "tests/wallet/WalletTesting.h"
#include "wallet/TixianCell.h"
#include "wallet/TixianLogVC.h"
#include "wallet/bankVC.h"
#include "wallet/purseVC.h"
#include "wallet/withdrawCashVC.h"
#include "wallet/withdrawCashView.h"

using namespace wallet_testing;

namespace {

// The local run's operator: its rooms' balance and its wallet data set, for
// a member who has bound a phone and set the withdrawal password 123456.
class LocalWalletTest : public WalletTest {
protected:
    void SetUp() override
    {
        // The base class goes first because it prepares the server; clear() then drops the replies
        // scripted so far, leaving the local handlers below to answer.
        WalletTest::SetUp();
        server.clear();
        const QJsonObject rooms = local_rooms::readDataSet(local_rooms::defaultDataSetFile());
        // Must exist before the serve calls, which all take or capture it. It starts with the data
        // set's balance.
        ledger = std::make_shared<LocalLedger>(rooms.value("balance").toDouble(), QJsonArray{}, QString(), QString());
        local_rooms::serve(server, rooms, ledger);
        // The lambdas hold their own shared_ptr to the ledger and ask it for records when called,
        // so withdrawals made after set-up are listed too.
        local_offline_wallet::serve(server, [ledger = ledger] { return ledger->rechargeRecords(); },
                                    [ledger = ledger] { return ledger->withdrawalRecords(); });
        QJsonObject account = account_replies::dataSet();
        // Must equal the password that withdraw() and the card change type in, or the submissions
        // are not accepted.
        account.insert(QStringLiteral("payPassword"), QStringLiteral("123456"));
        account.insert(QStringLiteral("phone"), QStringLiteral("13800138000"));
        const std::shared_ptr<const account_replies::Desk> desk = account_replies::serve(server, account);
        // The password is read through the desk at the time of asking, not copied here. The
        // lambda's pointer also keeps the desk alive.
        local_wallet::serve(server, local_rooms::readDataSet(local_wallet::defaultDataSetFile()),
                            [desk] { return desk->payPassword; }, ledger);
    }

    // Asks for a withdrawal of `amount` from the wallet home's button, with the
    // withdrawal password; the form, on the operator's answer.
    withdrawCashVC *withdraw(purseVC *home, const QString &amount)
    {
        // Two answers are awaited before the tap: the balance, known by its unit at the end of the
        // label, and the flag that tells whether a card is bound.
        EXPECT_TRUE(testing_support::waitUntil([home] { return home->amountLa->text().endsWith(QStringLiteral("元宝")); }));
        EXPECT_TRUE(testing_support::waitUntil([home] { return home->gateFacts().bankFlag.has_value(); }));
        EXPECT_TRUE(view_testing::tap(home->getCashBtn));
        EXPECT_TRUE(testing_support::waitUntil([this] { return top<withdrawCashVC>() != nullptr; }));
        withdrawCashVC *form = top<withdrawCashVC>();
        // ASSERT macros return void and cannot be used in a method that returns a pointer, so a
        // missing form is handed back as null and the caller asserts on it.
        if (!form)
            return nullptr;
        // The hint stays empty until the form's data has arrived; typing and confirming wait for
        // that.
        EXPECT_TRUE(testing_support::waitUntil([form] { return !form->tixianView->tishiLab->text().isEmpty(); }));
        form->tixianView->quField->setText(amount);
        form->tixianView->tiField->setText(QStringLiteral("123456"));
        EXPECT_TRUE(view_testing::tap(form->tixianView->confirmBtn));
        EXPECT_EQ(alertText(), QStringLiteral("提现申请已提交，请等待审核"));
        // The notice must be closed here, since callers go on to navigate and press other buttons.
        pressOk();
        return form;
    }

    // Shared with the server's handlers; a test may read it to compare a screen with what was
    // booked.
    std::shared_ptr<LocalLedger> ledger;
};

}  // namespace

TEST_F(LocalWalletTest, TheLocalDataSetFillsTheWalletAndTakesAWithdrawalAndACardChange)
{
    auto *home = new purseVC;
    navigation->pushViewController(home, false);
    withdrawCashVC *form = withdraw(home, QStringLiteral("100"));
    ASSERT_TRUE(form);
    // The label is a blank, the holder's name and the card number in brackets, all from the data
    // set.
    EXPECT_EQ(form->tixianView->bankLab->text(), QStringLiteral(" 李试玩(6212260200012345678)"));
    // Three free withdrawals a day, one of them made.
    ASSERT_TRUE(testing_support::waitUntil(
        [form] { return form->tixianView->tishi2Lab->text().endsWith(QStringLiteral("当前剩余 2 次")); }));

    // Back from the form to the wallet home, whose card button is pressed next.
    navigation->popViewController(false);
    ASSERT_TRUE(view_testing::tap(home->bankBtn));
    // top() gives null until the card screen is pushed, so it is tested before issetbank, which
    // turns true once the bound card is known.
    ASSERT_TRUE(testing_support::waitUntil([this] { return top<bankVC>() && top<bankVC>()->issetbank; }));
    bankVC *card = top<bankVC>();
    // The same button is pressed twice: this press turns the read-only card into a form, and the
    // one after the fields are filled sends the change.
    ASSERT_TRUE(view_testing::tap(card->confirmBtn));
    card->bankAddressField->setText(QStringLiteral("北京市海淀区支行"));
    card->passField->setText(QStringLiteral("123456"));
    ASSERT_TRUE(view_testing::tap(card->confirmBtn));
    EXPECT_EQ(alertText(), QStringLiteral("修改成功"));
    pressOk();
    ASSERT_TRUE(testing_support::waitUntil([this] { return top<purseVC>() != nullptr; }));

    // A new screen has to ask the server again, so the address it shows proves that the change was
    // stored and not merely kept by the old screen.
    auto *again = new bankVC;
    navigation->pushViewController(again, false);
    ASSERT_TRUE(testing_support::waitUntil([again] { return again->issetbank; }));
    EXPECT_EQ(again->addressLab->text(), QStringLiteral("北京市海淀区支行"));
}

// The withdrawal records list this run's withdrawals, newest first, awaiting
// review, before the data set's rows of earlier days; the account changes
// hold the same withdrawals.
TEST_F(LocalWalletTest, ThisRunsWithdrawalsLeadTheWithdrawalRecordsNewestFirst)
{
    auto *home = new purseVC;
    navigation->pushViewController(home, false);
    // Each round returns to the same home, because withdraw() starts from its button. 100 is made
    // first, so 200 is the newest.
    for (const QString amount : {QStringLiteral("100"), QStringLiteral("200")}) {
        ASSERT_TRUE(withdraw(home, amount));
        navigation->popToViewController(home, false);
    }
    const QJsonArray fixed =
        local_rooms::readDataSet(local_offline_wallet::defaultDataSetFile()).value(QStringLiteral("withdrawals")).toArray();
    // With no rows of earlier days the last loop would check nothing and still pass.
    ASSERT_FALSE(fixed.isEmpty());

    auto *records = new TixianLogVC;
    navigation->pushViewController(records, false);
    ASSERT_TRUE(testing_support::waitUntil([records, &fixed] { return records->dataArr().size() == 2 + fixed.size(); }));
    const QList<TixianModel> &rows = records->dataArr();
    // The ledger's first page, also newest first, so index 0 is the 200 and index 1 the 100, in
    // step with the screen's rows.
    const QJsonArray changes = ledger->page(1, 10);
    ASSERT_EQ(changes.size(), 2);
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(rows.at(row).drawmonery(), row == 0 ? QStringLiteral("200") : QStringLiteral("100"));
        EXPECT_EQ(rows.at(row).status(), QStringLiteral("1"));
        EXPECT_EQ(rows.at(row).add_time(), changes.at(row)[QStringLiteral("add_time")].toString());
    }
    // The data set's rows keep their own order and start at index 2, after this run's two.
    for (int row = 0; row < fixed.size(); ++row)
        EXPECT_EQ(rows.at(2 + row).add_time(), fixed.at(row)[QStringLiteral("add_time")].toString());
    auto *newest = qobject_cast<TixianCell *>(records->recordTable()->cellForRow({0, 0}));
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->jineLab->text(), QStringLiteral("200"));
    // The cell's wording for status 1, checked above in the model.
    EXPECT_EQ(newest->jieguo->text(), QStringLiteral("审核中"));
}
