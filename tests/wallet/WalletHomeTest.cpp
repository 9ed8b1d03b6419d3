/*
 * Drives the wallet's home screen against the fake server: it scripts the replies, pushes the
 * screen, taps its buttons and looks at the balance text, the pop-up and the screen then on top.
 * The balance comes from one request, and the facts on phone, withdrawal password and bank card
 * from three others, which decide whether a button opens its screen or a refusal. Replies have to
 * be scripted before the screen is pushed, because its appearance sends the requests.
 */
#include "platform/views/Button.h"
#include "tests/wallet/WalletTesting.h"
#include "wallet/RechargeVC.h"
#include "wallet/bankVC.h"
#include "wallet/purseVC.h"
#include "wallet/withdrawCashVC.h"

using namespace wallet_testing;
using wallet_replies::amountPath;
using wallet_replies::bankCardPath;
using wallet_replies::payPasswordPath;
using wallet_replies::telephonePath;

namespace {

class WalletHomeTest : public WalletTest {
protected:
    // The wallet home once every reply of its first appearance has arrived.
    purseVC *openHome()
    {
        auto *home = new purseVC;
        navigation->pushViewController(home, false);
        for (const QString &path : {amountPath, bankCardPath, telephonePath})
            EXPECT_TRUE(server.waitForRequests(path, 1));
        // The password fact is asked twice on the first opening and once on a return, hence 2 here
        // and 3 in the test that comes back to the home.
        EXPECT_TRUE(server.waitForRequests(payPasswordPath, 2));
        settle();
        return home;
    }
    // Call it before openHome(), which sends the requests these replies answer.
    void scriptFacts(const QJsonObject &phone, const QJsonObject &password, const QJsonObject &card)
    {
        server.on("GET", telephonePath, FakeReply::json(phone));
        server.on("GET", payPasswordPath, FakeReply::json(password));
        server.on("GET", bankCardPath, FakeReply::json(card));
    }
};

}  // namespace

TEST_F(WalletHomeTest, EveryAppearanceAsksTheBalanceAndTheThreeFactsAgain)
{
    purseVC *home = openHome();
    EXPECT_EQ(home->amountLa->text(), QStringLiteral("1234.56 元宝"));
    EXPECT_EQ(sent(amountPath, "guid"), awkwardGuid);
    EXPECT_EQ(sent(bankCardPath, "memberid"), awkwardMemberID);
    EXPECT_EQ(sent(telephonePath, "memberid"), awkwardMemberID);
    EXPECT_EQ(sent(payPasswordPath, "memberid"), awkwardMemberID);
    view_testing::saveShot(QStringLiteral("wallet-home"));

    // Back from a screen it opened, the facts are asked again.
    server.on("GET", bankCardPath, FakeReply::json(wallet_replies::card(0)));
    navigation->pushViewController(new ViewController, false);
    navigation->popViewController(false);
    EXPECT_TRUE(server.waitForRequests(bankCardPath, 2));
    EXPECT_TRUE(server.waitForRequests(payPasswordPath, 3));
    EXPECT_TRUE(server.waitForRequests(amountPath, 2));
    EXPECT_TRUE(server.waitForRequests(telephonePath, 2));
    // A request is counted before its reply is applied, so the wait is for the fact itself to
    // become "0".
    EXPECT_TRUE(testing_support::waitUntil([home] { return home->gateFacts().bankFlag == QStringLiteral("0"); }));
}

TEST_F(WalletHomeTest, TheBalanceShowsTheResultAsTextOnlyOnFlagOne)
{
    // The text "88.50" keeps its last zero, while the number 100 prints without decimals. A flag
    // sent as the text "1" is accepted too; a flag of 0 or none leaves the waiting text, even with
    // a result beside it.
    const struct {
        QJsonObject reply;
        const char *shown;
    } cases[] = {
        {wallet_replies::balance(1234.56), "1234.56 元宝"},
        {wallet_replies::balance(100), "100 元宝"},
        {wallet_replies::balance("88.50"), "88.50 元宝"},
        {QJsonObject{{"flag", "1"}, {"result", 7}}, "7 元宝"},
        {QJsonObject{{"flag", 0}, {"result", 5}}, "获取中..."},
        {QJsonObject{{"msg", "no flag"}}, "获取中..."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        server.on("GET", amountPath, FakeReply::json(c.reply));
        purseVC *home = openHome();
        EXPECT_EQ(home->amountLa->text(), QString::fromUtf8(c.shown));
        navigation->popViewController(false);
        // Forgets the recorded requests, so the waits in the next openHome() count from zero, and
        // then puts the standard replies back.
        server.clear();
        wallet_replies::script(server);
    }
}

TEST_F(WalletHomeTest, AFailedRequestKeepsTheWaitingTextAndTheFactsAbsent)
{
    for (const QString &path : {amountPath, bankCardPath, telephonePath, payPasswordPath})
        server.on("GET", path, FakeReply::drop());
    purseVC *home = openHome();
    EXPECT_EQ(home->amountLa->text(), QStringLiteral("获取中..."));
    // Looks at whether each fact is there at all, not at its value.
    EXPECT_FALSE(home->gateFacts().setPhone || home->gateFacts().passwordFlag || home->gateFacts().bankFlag);
}

TEST_F(WalletHomeTest, WithdrawBeforeAnyReplyOpensTheFormWithoutAPopUp)
{
    for (const QString &path : {amountPath, bankCardPath, telephonePath, payPasswordPath})
        server.on("GET", path, FakeReply::hang());
    // Pushed by hand because openHome() settles, and with replies that never come it could not
    // finish.
    auto *home = new purseVC;
    navigation->pushViewController(home, false);
    ASSERT_TRUE(view_testing::tap(home->getCashBtn));
    EXPECT_TRUE(testing_support::waitUntil([this] { return top<withdrawCashVC>() != nullptr; }));
    // Reads the alert as it stands; alertText() would settle first and wait on the hanging
    // requests.
    EXPECT_EQ(shownAlertText(), QString());
}

TEST_F(WalletHomeTest, TheGateShowsOnlyTheFirstRefusalAndItsOkOpensThatStep)
{
    // State 0 passes the phone step and 1 stops there. An answer without a state stops there as
    // well, unlike no answer at all, which lets the withdraw form open.
    const QJsonObject phoneBound{{"state", 0}}, phoneFree{{"state", 1}}, noState{{"flag", 1}};
    const QJsonObject yes = wallet_replies::outcome(1, {}), no = wallet_replies::outcome(0, {});
    // Several facts fail in one row to pin the order phone, password, card: with phoneFree, no, no
    // only the phone text shows, and its OK leads to "phone".
    const struct {
        const char *name;
        QJsonObject phone, password, card;
        bool withdraw;  // the withdraw button, else the bind-card one
        const char *text;
        const char *openedStep;  // what the OK opens: a hook's name, "bankVC" or "withdrawCashVC"
    } cases[] = {
        {"phone free", phoneFree, no, no, true, "为了您的资金安全，请绑定手机号", "phone"},
        {"no phone state", noState, yes, yes, true, "为了您的资金安全，请绑定手机号", "phone"},
        {"no password", phoneBound, no, no, true, "请先设置提现密码", "password"},
        {"no card", phoneBound, yes, no, true, "请先绑定银行卡", "bankVC"},
        {"no card, bind button", phoneBound, yes, no, false, "请先绑定银行卡", "bankVC"},
        {"all set, withdraw", phoneBound, yes, yes, true, "", "withdrawCashVC"},
        {"all set, bind button", phoneBound, yes, yes, false, "", "bankVC"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        scriptFacts(c.phone, c.password, c.card);
        // The hooks append to this list, so a step left from the row before would spoil the
        // comparison.
        opened.clear();
        purseVC *home = openHome();
        ASSERT_TRUE(view_testing::tap(c.withdraw ? home->getCashBtn : home->bankBtn));
        EXPECT_EQ(alertText(), QString::fromUtf8(c.text));
        if (*c.text)
            pressOk();
        const QString step = QString::fromUtf8(c.openedStep);
        if (step == QLatin1String("bankVC"))
            EXPECT_TRUE(top<bankVC>());
        else if (step == QLatin1String("withdrawCashVC"))
            EXPECT_TRUE(top<withdrawCashVC>());
        else
            EXPECT_EQ(opened, QStringList{step});
        // The phone and password hooks only record their step and push nothing, so the home is
        // still on top; after a pushed screen two pops are needed.
        if (top<purseVC>() != home)
            navigation->popViewController(false);
        navigation->popViewController(false);
    }
}

TEST_F(WalletHomeTest, RechargeOpensTheHubFromTheWallet)
{
    purseVC *home = openHome();
    // This button leads to recharging, whereas getCashBtn leads to withdrawing.
    ASSERT_TRUE(view_testing::tap(home->setCashBtn));
    ASSERT_TRUE(testing_support::waitUntil([this] { return top<RechargeVC>() != nullptr; }));
    EXPECT_EQ(top<RechargeVC>()->enterType, 2);
}
