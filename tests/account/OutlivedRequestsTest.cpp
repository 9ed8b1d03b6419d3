/*
 * Checks what becomes of a server reply that arrives after the form that asked for it has gone. A
 * table describes each form: the request it sends, how to submit it, the message expected and the
 * record afterwards. Two tests walk that table with replies delayed by 300 ms. If the member has
 * signed out meanwhile, the reply must change and show nothing; if only the screen was left, it
 * must still be applied and its message shown. The server, the user record and the alerts are
 * shared by all turns of a loop, so each turn tidies up for the next.
 */
#include "account/alertInfoVC.h"
#include "account/alterPassVC.h"
#include "account/safePassVC.h"
#include "account/setPhoneVC.h"
#include "tests/account/AccountForms.h"
#include "tests/fixtures/WalletReplies.h"
#include "tests/support/LogCapture.h"
#include "ui/CustomAlertView.h"
#include "wallet/bankVC.h"
#include "wallet/withdrawCashVC.h"
#include "wallet/withdrawCashView.h"

#include <QJsonObject>
#include <QPointer>

namespace {

// A form whose request changes something at the server, sent and then left.
struct LeftForm {
    const char *name;
    QByteArray method;
    // Method and path together select the scripted reply, while the path alone is used to count
    // requests.
    QString path;
    QString shown;  // the server's "msg", on the window after the screen has gone
    // Opens the form, fills it and taps its button.
    std::function<ViewController *(NavigationController *)> submit;
    // What the member record holds once the reply has been applied.
    std::function<void()> checkRecord;
};

class OutlivedRequestsTest : public AccountFormTest {
protected:
    void SetUp() override
    {
        // The base goes first, so the wallet replies are added to a server that is already set up.
        AccountFormTest::SetUp();
        wallet_replies::script(server);
    }
};

// Builds a fresh table on each call. Each submit function pushes its screen without animation,
// fills the fields and calls the button's action directly, then returns the screen so that the
// caller can watch for its destruction after the pop.
QList<LeftForm> leftForms()
{
    return {
        {"login password", "GET", account_replies::changePwdPath, QStringLiteral("修改成功"),
         [](NavigationController *navigation) -> ViewController * {
             auto *screen = new alterPassVC;
             navigation->pushViewController(screen, false);
             // The & and = would split this value in a query string that left them unencoded.
             screen->oldPassField->setText(QStringLiteral("old&pw=1"));
             screen->NPassField->setText(QStringLiteral("new-pw-2"));
             screen->confirmPassField->setText(QStringLiteral("new-pw-2"));
             screen->alterAction();
             return screen;
         },
         [] { EXPECT_EQ(UserManager::sharedUser()->password(), QStringLiteral("new-pw-2")); }},
        {"profile", "POST", account_replies::changeUserInfoPath, QStringLiteral("修改成功"),
         [](NavigationController *navigation) -> ViewController * {
             auto *screen = new alertInfoVC;
             navigation->pushViewController(screen, false);
             screen->nameFeild->setText(QStringLiteral("新昵称"));
             screen->speakField->setText(QStringLiteral("新签名"));
             screen->alterBtnClick();
             return screen;
         },
         [] {
             // The scripted reply carries just flag and msg, so the new name and signature have to
             // come from what the form sent.
             EXPECT_EQ(UserManager::sharedUser()->nick_name(), QStringLiteral("新昵称"));
             EXPECT_EQ(UserManager::sharedUser()->signature(), QStringLiteral("新签名"));
         }},
        {"withdrawal password", "GET", account_replies::changePayPasswordPath, QStringLiteral("设置成功"),
         [](NavigationController *navigation) -> ViewController * {
             auto *screen = new safePassVC;
             navigation->pushViewController(screen, false);
             screen->safePassField->setText(QStringLiteral("Ab12c3"));
             screen->nPassword->setText(QStringLiteral("Ab12c3"));
             screen->exeAction();
             return screen;
         },
         [] { EXPECT_EQ(UserManager::sharedUser()->IsSetPass(), QStringLiteral("1")); }},
        {"phone binding", "GET", account_replies::changeMobilePath, QStringLiteral("绑定成功"),
         [](NavigationController *navigation) -> ViewController * {
             auto *screen = new setPhoneVC;
             navigation->pushViewController(screen, false);
             screen->setPhoneField->setText(QStringLiteral("13812345678"));
             screen->yanzhengmaText->setText(QStringLiteral("123456"));
             screen->bindingPhone();
             return screen;
         },
         [] { EXPECT_EQ(UserManager::sharedUser()->phone(), QStringLiteral("13812345678")); }},
        {"withdrawal", "GET", wallet_replies::drawMoneyPath, QStringLiteral("提现成功"),
         [](NavigationController *navigation) -> ViewController * {
             auto *screen = new withdrawCashVC;
             navigation->pushViewController(screen, false);
             // The hint text shows that the screen's own data has arrived. Waiting for the
             // remaining answers as well leaves the withdrawal as the one open request, which the
             // "dropping 1 answer" check in the sign-out test depends on.
             EXPECT_TRUE(testing_support::waitUntil([screen] { return !screen->tixianView->tishiLab->text().isEmpty(); }));
             EXPECT_TRUE(testing_support::waitUntilAnswered());
             screen->tixianView->quField->setText(QStringLiteral("100"));
             screen->tixianView->tiField->setText(QStringLiteral("123456"));
             screen->confirmBtnClick();
             return screen;
         },
         {}},
        {"bank card", "GET", wallet_replies::changeBankCardPath, QStringLiteral("修改成功"),
         [](NavigationController *navigation) -> ViewController * {
             auto *screen = new bankVC;
             screen->setType(0);
             navigation->pushViewController(screen, false);
             EXPECT_TRUE(testing_support::waitUntil([screen] { return !screen->confirmBtn->isHidden(); }));
             EXPECT_TRUE(testing_support::waitUntilAnswered());
             screen->bindingBank();  // the bound card's change form
             screen->banckTypeField->setText(QStringLiteral("中国银行"));
             screen->bankNumberField->setText(QStringLiteral("6222020200112233445"));
             screen->bankAddressField->setText(QStringLiteral("上海市浦东新区"));
             screen->passField->setText(QStringLiteral("123456"));
             // The second call, made with the change form open and filled in, is the one that
             // sends the request.
             screen->bindingBank();
             return screen;
         },
         {}},
    };
}

// The nickname card of the room's first message: its request too outlives a sign-out.
LeftForm nicknameCard()
{
    return {"nickname", "POST", account_replies::changeUserInfoPath, QStringLiteral("修改成功"),
            [](NavigationController *) -> ViewController * {
                CustomAlertView *alert = CustomAlertView::sharedAlert();
                alert->gegnxinNicknameWith({}, {});
                EXPECT_TRUE(alert->nickView());
                alert->nickView()->nickText->setText(QStringLiteral("A的新昵称"));
                alert->tijiaoNick();
                // The card belongs to the shared alert and is no screen on the stack, so there is
                // nothing to return. That keeps it out of the second test, whose wait for the
                // screen's end would succeed at once on a null pointer.
                return nullptr;
            },
            {}};
}

// Another member, signed in where the first one was.
void signInAnotherMember()
{
    // Each field a form could write gets a value unlike the one typed there, so a late write
    // shows: the phone is 13900000002 here but 13812345678 in the form. IsSetPass is emptied
    // because the withdrawal password form would set it to "1".
    UserManager *user = UserManager::sharedUser();
    user->setMemberid(QStringLiteral("20002"));
    user->setGuid(QStringLiteral("g-B"));
    user->setSessionToken(QStringLiteral("s-B"));
    user->setAccessToken(QStringLiteral("a-B"));
    user->setPassword(QStringLiteral("B-pw"));
    user->setNick_name(QStringLiteral("B的昵称"));
    user->setSignature(QStringLiteral("B的签名"));
    user->setPhone(QStringLiteral("13900000002"));
    user->setIsSetPass({});
}

}  // namespace

TEST_F(OutlivedRequestsTest, AnAnswerAfterItsMemberSignedOutAndAnotherSignedInChangesAndShowsNothing)
{
    QList<LeftForm> forms = leftForms();
    forms.append(nicknameCard());
    for (const LeftForm &form : forms) {
        SCOPED_TRACE(form.name);
        // The pointer is read again after loginQuit, so the test relies on the shared manager
        // staying the same object.
        const UserManager *user = UserManager::sharedUser();
        const QString memberA = user->memberid(), guidA = user->guid(), passwordA = user->password();
        // Answered once the other member has surely signed in.
        server.on(form.method, form.path, FakeReply::json(QJsonObject{{"flag", 1}, {"msg", form.shown}}).delayed(300));
        // The count is taken before submitting because the profile form and the nickname card
        // share a path: by the card's turn one request is already recorded, so the wait has to be
        // for a second.
        const qsizetype before = server.requests(form.path).size();
        form.submit(navigation);
        // The request has to reach the server before the sign-out, or there might be no open
        // answer to drop.
        ASSERT_TRUE(server.waitForRequests(form.path, int(before + 1)));
        navigation->popToRootViewController(false);
        // Capture starts just before the sign-out, so lines logged while the form was filled in
        // and sent cannot satisfy the check below.
        const LogCapture log;
        Common::loginQuit();
        signInAnotherMember();
        // Both waits are needed before checking that nothing happened: the delayed answer must
        // have been given and the work it queued must have run, or the checks would pass merely
        // for being early.
        ASSERT_TRUE(testing_support::waitUntilAnswered());
        ASSERT_TRUE(testing_support::waitForQueuedWork());
        EXPECT_EQ(alertText(), QString());
        EXPECT_EQ(user->password(), QStringLiteral("B-pw"));
        EXPECT_EQ(user->nick_name(), QStringLiteral("B的昵称"));
        EXPECT_EQ(user->signature(), QStringLiteral("B的签名"));
        EXPECT_EQ(user->phone(), QStringLiteral("13900000002"));
        // Qt treats null and empty strings as equal here, so either form of an unset value passes.
        EXPECT_EQ(user->IsSetPass(), QString());
        EXPECT_EQ(navigation->viewControllers().size(), 1);
        // Unchanged fields alone would not show why nothing happened; the log line proves that
        // exactly one open answer was discarded.
        EXPECT_TRUE(log.lines().join('\n').contains(QStringLiteral("dropping 1 answer"))) << qPrintable(log.lines().join('\n'));
        closeAlerts();
        if (CustomAlertView::sharedAlert()->nickView())
            CustomAlertView::sharedAlert()->quxiaoNick();
        // Puts back the first member's id, guid and password for the next form's turn. The other
        // fields keep the second member's values.
        UserManager *record = UserManager::sharedUser();
        record->setMemberid(memberA);
        record->setGuid(guidA);
        record->setPassword(passwordA);
    }
}

TEST_F(OutlivedRequestsTest, AFormLeftMidRequestStillAppliesTheReplyAndShowsItsOutcome)
{
    for (const LeftForm &form : leftForms()) {
        SCOPED_TRACE(form.name);
        // Answered once the screen has surely gone.
        server.on(form.method, form.path, FakeReply::json(QJsonObject{{"flag", 1}, {"msg", form.shown}}).delayed(300));
        const qsizetype before = server.requests(form.path).size();
        // A QPointer turns null when its object is destroyed, so the test can detect the screen's
        // end without touching freed memory.
        QPointer<ViewController> screen = form.submit(navigation);
        navigation->popToRootViewController(false);
        // The screen's destruction has to come first; with the reply held back 300 ms, the outcome
        // checked next is then handled without it.
        ASSERT_TRUE(testing_support::waitUntil([&] { return screen.isNull(); }));
        EXPECT_TRUE(testing_support::waitUntil([&] { return alertText() == form.shown; })) << alertText().toStdString();
        // Exactly one more request means that leaving the screen did not make the form send its
        // change again.
        EXPECT_EQ(server.requests(form.path).size(), before + 1);
        // The withdrawal and bank card entries have no record check, and calling an empty
        // std::function would throw.
        if (form.checkRecord)
            form.checkRecord();
        closeAlerts();
        EXPECT_EQ(navigation->viewControllers().size(), 1) << "the OK of a gone screen does nothing more";
    }
}
