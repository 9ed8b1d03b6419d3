/*
 * Drives the withdrawal form against a fake server and compares what the member sees with what is
 * sent. A test first replaces the replies it needs to differ, then openForm() pushes the form and
 * waits for its opening replies, and confirm() fills both fields and taps. The outcome is read
 * from the labels, the alert and the requests the server recorded. The server and the navigation
 * stack belong to the fixture, and recorded requests add up over a test, so a count includes those
 * of earlier forms.
 */
#include "platform/core/ManualClock.h"
#include "platform/views/Button.h"
#include "platform/views/Images.h"
#include "platform/views/Screen.h"
#include "platform/views/ScrollView.h"
#include "platform/views/TextField.h"
#include "tests/wallet/WalletTesting.h"
#include "ui/UncertainOutcome.h"
#include "wallet/bankVC.h"
#include "wallet/withdrawCashVC.h"
#include "wallet/withdrawCashView.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLineEdit>

#include <functional>

using namespace wallet_testing;
using wallet_replies::amountPath;
using wallet_replies::bankCardPath;
using wallet_replies::drawMoneyPath;
using wallet_replies::drawTimesPath;

namespace {

class WithdrawFormTest : public WalletTest {
protected:
    // The form once its card, balance and free-withdrawal replies have arrived.
    withdrawCashVC *openForm()
    {
        // Counted before the push, so that requests of an earlier form are not taken for this
        // one's: for a second form the count is 1 and the waits below ask for 2. The card's count
        // stands for the other two paths as well, which holds while earlier forms asked for each
        // equally often.
        const int opened = int(server.requests(bankCardPath).size());
        auto *form = new withdrawCashVC;
        navigation->pushViewController(form, false);
        for (const QString &path : {bankCardPath, amountPath, drawTimesPath})
            EXPECT_TRUE(server.waitForRequests(path, opened + 1));
        // A request that has reached the server says nothing about its reply having reached the
        // form. The balance text is empty until then, so its filling in is the sign to go on.
        EXPECT_TRUE(testing_support::waitUntil([form] { return !form->tixianView->tishiLab->text().isEmpty(); }));
        settle();
        return form;
    }
    // Tells the idle button from the busy one by picture name: the busy one ends in "_hui".
    static QString confirmLook(withdrawCashVC *form)
    {
        return Images::nameOf(form->tixianView->confirmBtn->backgroundImage());
    }
    // Types the amount and password and taps confirm.
    static void confirm(withdrawCashVC *form, const QString &amount, const QString &password)
    {
        // setText() goes round the filter that typing meets. The ladder test depends on it:
        // "100.5" set here reaches the confirm check whole, while the same text typed stops at
        // "100".
        form->tixianView->quField->setText(amount);
        form->tixianView->tiField->setText(password);
        // ASSERT_TRUE needs a function that returns void, and it leaves only this helper: after a
        // failed tap the calling test still runs on. openForm() returns a pointer and therefore
        // uses EXPECT_TRUE.
        ASSERT_TRUE(view_testing::tap(form->tixianView->confirmBtn));
    }
    // The red stretches of a label's text.
    static QStringList redParts(Label *label)
    {
        QStringList parts;
        // A range is picked for having a foreground colour; which colour it is does not get
        // compared.
        for (const TextRange &range : label->attributedText().rangesOf(TextAttribute::ForegroundColor))
            parts << label->text().mid(range.location, range.length);
        return parts;
    }
};

}  // namespace

TEST_F(WithdrawFormTest, TheFormShowsTheCardTheBalanceAndTheFreeWithdrawals)
{
    withdrawCashVC *form = openForm();
    withdrawCashView *view = form->tixianView;
    EXPECT_EQ(view->bankLab->text(), QStringLiteral(" 张三(6222020200112233445)"));
    EXPECT_EQ(view->bankname->text(), QStringLiteral("中国银行"));
    EXPECT_EQ(view->tishiLab->text(), QStringLiteral("您的余额为 1234.56 元宝"));
    EXPECT_EQ(view->tishi2Lab->text(), QStringLiteral("每日有 3 次免费提现机会,当前剩余 3 次"));
    // Both counts are 3, so the two stretches must be told apart by place. Colouring the first "3"
    // twice would leave a single stretch and fail here.
    EXPECT_EQ(redParts(view->tishi2Lab), (QStringList{"3", "3"})) << "the first count and the last one";
    EXPECT_TRUE(view->tishi3Lab->text().contains(QStringLiteral("1%")));
    EXPECT_FALSE(view->tishi3Lab->text().contains(QStringLiteral("获取中...")));
    EXPECT_EQ(redParts(view->tishi3Lab), QStringList{"1%"});
    // The two plain requests carry the member's headers.
    EXPECT_EQ(server.requests(amountPath).last().headers.value("authorization"), "Bearer at");
    // The token contains a space, an ampersand and an equals sign, and is expected exactly so: in
    // a header it is not percent-encoded as it would be in a query.
    EXPECT_EQ(server.requests(drawTimesPath).last().headers.value("session-token"), "10 01&guid=x|st");
    view_testing::saveShot(QStringLiteral("withdraw-form"));
}

TEST_F(WithdrawFormTest, TypingIsCappedAtTheBalanceAndLeavingAboveItWarns)
{
    withdrawCashVC *form = openForm();
    TextField *amount = form->tixianView->quField;
    // The limit is on digits, not on value: "9999" has as many digits as 1235, the rounded
    // balance, and stays. The fifth nine is one digit too many and turns the field into 1234, the
    // balance cut to its floor.
    ASSERT_TRUE(view_testing::typeInto(amount, QStringLiteral("99999")));
    EXPECT_EQ(amount->text(), QStringLiteral("1234"));

    amount->setText(QString());
    ASSERT_TRUE(view_testing::typeInto(amount, QStringLiteral("9999")));
    EXPECT_EQ(amount->text(), QStringLiteral("9999"));
    // Giving up the focus is what runs the comparison with the balance, and 9999 is above 1234.56.
    amount->resignFirstResponder();
    EXPECT_EQ(alertText(), QStringLiteral("提现金额已超过您的余额"));
    pressOk();
    EXPECT_EQ(amount->text(), QStringLiteral("9999")) << "the text stays and may still be sent";

}

// A screen reader's text goes through the amount's filters as typing does,
// and the amount sent is the filtered one.
TEST_F(WithdrawFormTest, AnAmountSetThroughAccessibilityIsCappedAsTypingIsAndSentSo)
{
    withdrawCashVC *form = openForm();
    TextField *amount = form->tixianView->quField;
    // Qt keeps this interface and drops it with the line edit, so it is not deleted here and is
    // good only while the form lives.
    QAccessibleInterface *line = QAccessible::queryAccessibleInterface(amount->lineEdit());
    ASSERT_TRUE(line && line->editableTextInterface());
    // The two ways a screen reader can write take different calls in Qt: one replaces the whole
    // value, the other inserts at a position. Each has to meet the filter.
    struct Case {
        const char *name;
        std::function<void()> set;
    } cases[] = {
        {"the whole text", [line] { line->setText(QAccessible::Value, QStringLiteral("99999999999")); }},
        {"text inserted", [line] { line->editableTextInterface()->insertText(0, QStringLiteral("99999999999")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        amount->setText(QString());
        c.set();
        EXPECT_EQ(amount->text(), QStringLiteral("1234"));
        EXPECT_EQ(line->text(QAccessible::Value), QStringLiteral("1234"));
    }
    // The amount still holds 1234 from the last case, so only the password is missing before the
    // confirm button is pressed.
    QAccessible::queryAccessibleInterface(form->tixianView->tiField->lineEdit())
        ->setText(QAccessible::Value, QStringLiteral("pw"));
    ASSERT_TRUE(view_testing::pressByAccessibility(form->tixianView->confirmBtn));
    ASSERT_TRUE(server.waitForRequests(drawMoneyPath, 1));
    EXPECT_EQ(sent(drawMoneyPath, "drawmoney"), QStringLiteral("1234"));
    EXPECT_EQ(sent(drawMoneyPath, "password"), QStringLiteral("pw"));
}

// A key or a paste the number pad has no key for changes nothing and says why; the keys after it go nowhere.
TEST_F(WithdrawFormTest, WhatTheNumberPadCannotTypeLeavesTheAmountAndIsRefused)
{
    withdrawCashVC *form = openForm();
    TextField *amount = form->tixianView->quField;
    // `typed` goes in first, then `pasted` on top of it; `left` is what the field must hold
    // afterwards. In the first case the keys 1, 0 and 0 are taken, the point is refused and the 5
    // is lost; had it been taken, the field would read 1005.
    struct Case {
        const char *name;
        QString typed;
        QString pasted;
        QString left;
    } cases[] = {
        {"a point typed", QStringLiteral("100.5"), {}, QStringLiteral("100")},
        {"an exponent typed", QStringLiteral("1e5"), {}, QStringLiteral("1")},
        {"a point pasted", QStringLiteral("10"), QStringLiteral("12.5"), QStringLiteral("10")},
        {"a letter pasted", {}, QStringLiteral("1a"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        amount->setText(QString());
        ASSERT_TRUE(view_testing::typeInto(amount, c.typed));
        // insert() works at the cursor, after the typed digits: "10" would become "1012.5" if the
        // text were let in.
        if (!c.pasted.isEmpty())
            amount->lineEdit()->insert(c.pasted);
        EXPECT_EQ(amount->text(), c.left);
        ASSERT_TRUE(testing_support::waitUntil([] { return !shownAlertText().isEmpty(); }));
        EXPECT_EQ(shownAlertText(), QStringLiteral("取款金额请为整数"));
        // An alert left open would satisfy the next case's wait before its own refusal came up.
        pressOk();
    }
}

TEST_F(WithdrawFormTest, BeforeTheBalanceASecondDigitTurnsTheAmountIntoZero)
{
    // With the balance never answered openForm() would wait in vain for its text, so the form is
    // pushed by hand and the free-withdrawal request serves as the sign that it has loaded.
    server.on("GET", amountPath, FakeReply::hang());
    auto *form = new withdrawCashVC;
    navigation->pushViewController(form, false);
    ASSERT_TRUE(server.waitForRequests(drawTimesPath, 1));
    ASSERT_TRUE(view_testing::typeInto(form->tixianView->quField, QStringLiteral("12")));
    EXPECT_EQ(form->tixianView->quField->text(), QStringLiteral("0"));
    EXPECT_EQ(form->tixianView->balanceLab->text(), QStringLiteral("你的余额为 (获取中...)"));
}

TEST_F(WithdrawFormTest, TheLadderRefusesBeforeSendingAndNoCardComesFirst)
{
    server.on("GET", bankCardPath, FakeReply::json(wallet_replies::card(0)));
    withdrawCashVC *form = openForm();
    EXPECT_EQ(form->tixianView->bankLab->text(), QStringLiteral("尚未添加银行卡"));
    confirm(form, QString(), QString());
    EXPECT_EQ(alertText(), QStringLiteral("请先添加银行卡"));
    pressOk();

    // Whether a card is bound is read from this label, so writing a holder and number into it
    // opens the amount checks without another reply from the server.
    form->tixianView->bankLab->setText(QStringLiteral(" 张三(1)"));
    for (const auto &[typed, refusal] : {std::pair{"", "请输入提现金额"}, std::pair{"100.5", "取款金额请为整数"},
                                         std::pair{"99", "最低提现金额为100元宝"}}) {
        confirm(form, QString::fromUtf8(typed), QStringLiteral("pw"));
        EXPECT_EQ(alertText(), QString::fromUtf8(refusal));
        pressOk();
    }
    EXPECT_TRUE(server.requests(drawMoneyPath).isEmpty());
}

TEST_F(WithdrawFormTest, TheWithdrawalSendsWhatTheMemberConfirmedAndRefreshesOnSuccess)
{
    withdrawCashVC *form = openForm();
    // Characters that have a meaning of their own in a query, with a space and a non-ASCII one:
    // each must come back unchanged after encoding.
    const QString password = QStringLiteral("a&b=c+d 密%");
    confirm(form, QStringLiteral("00100"), password);
    ASSERT_TRUE(server.waitForRequests(drawMoneyPath, 1));
    EXPECT_EQ(sent(drawMoneyPath, "password"), password);
    // The leading zeros count for nothing against the minimum of 100, yet the text is sent as it
    // was entered.
    EXPECT_EQ(sent(drawMoneyPath, "drawmoney"), QStringLiteral("00100"));
    EXPECT_EQ(sent(drawMoneyPath, "memberid"), awkwardMemberID);
    // An ampersand left unencoded in the password or the member ID would split it and raise this
    // number.
    EXPECT_EQ(server.requests(drawMoneyPath).last().query.queryItems().size(), 3);

    EXPECT_EQ(alertText(), QStringLiteral("提现申请已提交"));
    // The first request came from opening the form, the second is the refresh after the success.
    EXPECT_TRUE(server.waitForRequests(amountPath, 2));
    EXPECT_TRUE(server.waitForRequests(drawTimesPath, 2));
    EXPECT_EQ(form->tixianView->quField->text(), QString());
    EXPECT_EQ(form->tixianView->tiField->text(), QString());
    EXPECT_EQ(confirmLook(form), QStringLiteral("img_tx_querentixian"));
    EXPECT_TRUE(form->tixianView->confirmBtn->isUserInteractionEnabled());
}

// A withdrawal can take the client's whole time limit: until it has answered
// or failed, a second tap must not send a second one.
TEST_F(WithdrawFormTest, TheConfirmButtonStaysBusyUntilTheWithdrawalAnswersOrFails)
{
    ManualClock clock;
    // The password picks the server's behaviour, so one handler serves both halves of the test:
    // "drop" breaks the connection, anything else gets no answer.
    server.on("GET", drawMoneyPath, [](const RecordedRequest &request) {
        return request.query.queryItemValue("password") == QLatin1String("drop") ? FakeReply::drop() : FakeReply::hang();
    });
    withdrawCashVC *form = openForm();
    confirm(form, QStringLiteral("100"), QStringLiteral("hang"));
    ASSERT_TRUE(server.waitForRequests(drawMoneyPath, 1));
    clock.advance(20000);
    EXPECT_EQ(confirmLook(form), QStringLiteral("img_tx_querentixian_hui"));
    EXPECT_FALSE(form->tixianView->confirmBtn->isUserInteractionEnabled()) << "still out: the button stays busy";
    view_testing::tap(form->tixianView->confirmBtn);
    // A second request could have left the client without having reached the server yet, so the
    // client's own count is checked beside the server's.
    EXPECT_EQ(testing_support::requestsUnderWay(), 1) << "only the first request is out";
    EXPECT_EQ(server.requests(drawMoneyPath).size(), 1) << "a second tap while the request is out sends nothing";

    // From here the old `form` pointer must not be used; openForm() below supplies a new one.
    navigation->popViewController(false);
    EXPECT_EQ(testing_support::requestsUnderWay(), 1) << "leaving the form does not end the withdrawal";
    ASSERT_TRUE(testing_support::waitUntilAnswered(40000)) << "its time limit does";
    EXPECT_EQ(shownAlertText(), UncertainOutcome::text(UncertainOutcome::accountRecords))
        << "the member learns where to look though the form has gone";
    pressOk();
    form = openForm();
    confirm(form, QStringLiteral("100"), QStringLiteral("drop"));
    ASSERT_TRUE(server.waitForRequests(drawMoneyPath, 2));
    ASSERT_TRUE(testing_support::waitUntil([] { return !shownAlertText().isEmpty(); }));
    EXPECT_EQ(alertText(), UncertainOutcome::text(UncertainOutcome::accountRecords))
        << "the withdrawal may have gone through";
    EXPECT_FALSE(form->tixianView->confirmBtn->isUserInteractionEnabled()) << "back once the member has read it";
    pressOk();
    EXPECT_TRUE(form->tixianView->confirmBtn->isUserInteractionEnabled());
    EXPECT_EQ(confirmLook(form), QStringLiteral("img_tx_querentixian"));
}

TEST_F(WithdrawFormTest, ARefusalShowsItsMessageAndASignOutCodeOnlyTheClientsPopUp)
{
    for (const RefusalCase &c : refusalCases()) {
        SCOPED_TRACE(c.shown.toStdString());
        server.on("GET", drawMoneyPath, FakeReply::json(c.answer));
        withdrawCashVC *form = openForm();
        confirm(form, QStringLiteral("100"), QStringLiteral("pw"));
        // The button coming back marks the end of the withdrawal, so the alerts can be collected
        // after it.
        ASSERT_TRUE(testing_support::waitUntil([form] { return form->tixianView->confirmBtn->isUserInteractionEnabled(); }));
        EXPECT_EQ(rooms_testing::alertTextsClosingEach(), QStringList{c.shown});
        EXPECT_EQ(form->tixianView->quField->text(), QStringLiteral("100")) << "a refusal keeps the fields";
        // The next case needs the root screen and a signed-in member, which a sign-out code may
        // have undone.
        navigation->popToRootViewController(false);
        UserManager::sharedUser()->setGuid(awkwardGuid);
    }
}

TEST_F(WithdrawFormTest, ADroppedSignInShowsTheNoticeOnceAndNoAlert)
{
    // The code -2 brings up the notice in place of an alert, so the message in this reply must not
    // appear.
    server.on("GET", drawMoneyPath, FakeReply::json(wallet_replies::outcome(-2, "登录已失效")));
    withdrawCashVC *form = openForm();
    confirm(form, QStringLiteral("100"), QStringLiteral("pw"));
    ASSERT_TRUE(testing_support::waitUntil([] { return rooms_testing::droppedNoticeShown(); }));
    EXPECT_TRUE(form->tixianView->confirmBtn->isUserInteractionEnabled());
    EXPECT_EQ(alertText(), QString());
}

TEST_F(WithdrawFormTest, RefusedFreeWithdrawalsShowTheMessageAndItsOkLeavesTheForm)
{
    // A flag of 0 refuses, but the counts in the same reply are still shown: 3 in total, 0 left.
    server.on("GET", drawTimesPath, FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "今日提现次数已用完"}, {"totaltimes", 3}, {"lefttimes", 0}, {"rate", 0.02}}));
    withdrawCashVC *form = openForm();
    EXPECT_EQ(alertText(), QStringLiteral("今日提现次数已用完"));
    EXPECT_EQ(form->tixianView->tishi2Lab->text(), QStringLiteral("每日有 3 次免费提现机会,当前剩余 0 次"));
    pressOk();
    EXPECT_TRUE(testing_support::waitUntil([this] { return navigation->viewControllers().size() == 1; }));
}

TEST_F(WithdrawFormTest, TheAddCardButtonOpensTheBankCard)
{
    withdrawCashVC *form = openForm();
    ASSERT_TRUE(view_testing::tap(form->tixianView->addBankBtn));
    EXPECT_TRUE(testing_support::waitUntil([this] { return top<bankVC>() != nullptr; }));
}

TEST_F(WithdrawFormTest, AFieldTheKeyboardWouldCoverIsLiftedAndStaysSoOnANarrowScreen)
{
    const view_testing::OnScreenKeyboard keyboard;
    const struct {
        QSizeF screen;
        qreal lifted;      // the content offset while the password is edited
        qreal afterReturn;
    } cases[] = {
        {QSizeF(320, 568), 194 + 396 - 568, 194 + 396 - 568},  // 320 wide: the form stays lifted
        {QSizeF(375, 667), 0, 0},                              // room enough: nothing moves
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen.width());
        ASSERT_TRUE(Screen::setSize(c.screen));
        Window::key()->setRootViewController(nullptr);
        // The screens are built again after the size has changed, and openForm() pushes onto the
        // fixture's `navigation`, so that has to point at the new controller.
        navigation = new NavigationController(new ViewController);
        Window::key()->setRootViewController(navigation);
        withdrawCashVC *form = openForm();
        ASSERT_TRUE(view_testing::tap(form->tixianView->tiField));
        // The offset is still changing while the view scrolls, so it is read only after it has
        // come to rest.
        testing_support::waitUntil([form] { return !form->scrollView->isDecelerating(); });
        EXPECT_EQ(form->scrollView->contentOffset().y(), c.lifted);
        form->textFieldShouldReturn();
        testing_support::waitUntil([form] { return !form->scrollView->isDecelerating(); });
        EXPECT_FALSE(form->tixianView->tiField->isFirstResponder());
        EXPECT_EQ(form->scrollView->contentOffset().y(), c.afterReturn);
    }
    // The screen size outlives the test, so later ones would otherwise run at 375 by 667.
    Screen::resetSize();
}
