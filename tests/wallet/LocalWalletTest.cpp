#include "platform/views/Button.h"
#include "platform/views/TextField.h"
#include "tests/fixtures/account/AccountReplies.h"
#include "tests/fixtures/local/LocalRooms.h"
#include "tests/fixtures/local/LocalWallet.h"
#include "tests/wallet/WalletTesting.h"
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
        WalletTest::SetUp();
        server.clear();
        const QJsonObject rooms = local_rooms::readDataSet(local_rooms::defaultDataSetFile());
        const auto ledger = std::make_shared<LocalLedger>(rooms.value("balance").toDouble(), QJsonArray{}, QString(), QString());
        local_rooms::serve(server, rooms, ledger);
        QJsonObject account = account_replies::dataSet();
        account.insert(QStringLiteral("payPassword"), QStringLiteral("123456"));
        account.insert(QStringLiteral("phone"), QStringLiteral("13800138000"));
        const std::shared_ptr<const account_replies::Desk> desk = account_replies::serve(server, account);
        local_wallet::serve(server, local_rooms::readDataSet(local_wallet::defaultDataSetFile()),
                            [desk] { return desk->payPassword; }, ledger);
    }
};

}  // namespace

TEST_F(LocalWalletTest, TheLocalDataSetFillsTheWalletAndTakesAWithdrawalAndACardChange)
{
    auto *home = new purseVC;
    navigation->pushViewController(home, false);
    ASSERT_TRUE(testing_support::waitUntil([home] { return home->amountLa->text().endsWith(QStringLiteral("元宝")); }));
    ASSERT_TRUE(testing_support::waitUntil([home] { return home->gateFacts().bankFlag.has_value(); }));
    ASSERT_TRUE(view_testing::tap(home->getCashBtn));
    ASSERT_TRUE(testing_support::waitUntil([this] { return top<withdrawCashVC>() != nullptr; }));
    withdrawCashVC *form = top<withdrawCashVC>();
    ASSERT_TRUE(testing_support::waitUntil([form] { return !form->tixianView->tishiLab->text().isEmpty(); }));
    EXPECT_EQ(form->tixianView->bankLab->text(), QStringLiteral(" 李试玩(6212260200012345678)"));
    form->tixianView->quField->setText(QStringLiteral("100"));
    form->tixianView->tiField->setText(QStringLiteral("123456"));
    ASSERT_TRUE(view_testing::tap(form->tixianView->confirmBtn));
    EXPECT_EQ(alertText(), QStringLiteral("提现申请已提交，请等待审核"));
    pressOk();
    ASSERT_TRUE(testing_support::waitUntil(
        [form] { return form->tixianView->tishi2Lab->text().endsWith(QStringLiteral("当前剩余 1 次")); }));

    navigation->popViewController(false);
    ASSERT_TRUE(view_testing::tap(home->bankBtn));
    ASSERT_TRUE(testing_support::waitUntil([this] { return top<bankVC>() && top<bankVC>()->issetbank; }));
    bankVC *card = top<bankVC>();
    ASSERT_TRUE(view_testing::tap(card->confirmBtn));
    card->bankAddressField->setText(QStringLiteral("北京市海淀区支行"));
    card->passField->setText(QStringLiteral("123456"));
    ASSERT_TRUE(view_testing::tap(card->confirmBtn));
    EXPECT_EQ(alertText(), QStringLiteral("修改成功"));
    pressOk();
    ASSERT_TRUE(testing_support::waitUntil([this] { return top<purseVC>() != nullptr; }));

    auto *again = new bankVC;
    navigation->pushViewController(again, false);
    ASSERT_TRUE(testing_support::waitUntil([again] { return again->issetbank; }));
    EXPECT_EQ(again->addressLab->text(), QStringLiteral("北京市海淀区支行"));
}
