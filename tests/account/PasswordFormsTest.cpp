/*
 * Drives the login-password and withdrawal-password screens through their fields and buttons
 * against a scripted server, then checks the alert, the request, the member record and the button.
 * A typical test opens a screen, types, taps setBtn and waits for an alert or an answer before it
 * looks, because replies come later than the tap. The server, UserManager and the shared alert
 * outlive a table row, so the loops reset what the next row relies on and pop the screen. A
 * refusal by the form itself shows as an alert with no request on the path.
 */
#include "account/alterPassVC.h"
#include "account/safePassVC.h"
#include "tests/account/AccountForms.h"
#include "tests/support/LogCapture.h"

using PasswordFormsTest = AccountFormTest;

namespace {

// One row of input for a form that stops at the first field it refuses. The rows for a first
// withdrawal password leave third empty, because that mode hides the field it is typed into.
struct LadderCase {
    const char *name;
    QString first;
    QString second;
    QString third;
    QString refusal;  // empty: the form is sent
};

}  // namespace

TEST_F(PasswordFormsTest, LoginPasswordLadder)
{
    // With all fields empty the old password is asked for first, so the checks start at the top. A
    // wrong old password is refused without a request. The confirmation is compared with case,
    // NewPass against newpass, and one character is enough for a new password. Keep the sent row
    // last: success stores its new password, and this loop does not put loginPassword back.
    const QList<LadderCase> cases{
        {"all empty", {}, {}, {}, QStringLiteral("请输入原密码")},
        {"only the old one", loginPassword, {}, {}, QStringLiteral("请输入新密码")},
        {"a wrong old one", QStringLiteral("old&pw=2"), QStringLiteral("new1"), QStringLiteral("new1"),
         QStringLiteral("原密码输入错误")},
        {"differing in case", loginPassword, QStringLiteral("NewPass"), QStringLiteral("newpass"),
         QStringLiteral("新密码不一致")},
        {"no confirmation", loginPassword, QStringLiteral("NewPass"), {}, QStringLiteral("新密码不一致")},
        {"one character", loginPassword, QStringLiteral("x"), QStringLiteral("x"), {}},
    };
    for (const LadderCase &ladder : cases) {
        SCOPED_TRACE(ladder.name);
        server.clear();
        account_replies::serve(server, account_replies::dataSet());
        auto *screen = open(new alterPassVC);
        type(screen->oldPassField, ladder.first);
        type(screen->NPassField, ladder.second);
        type(screen->confirmPassField, ladder.third);
        ASSERT_TRUE(view_testing::tap(screen->setBtn));
        ASSERT_TRUE(waitForAlert());
        if (ladder.refusal.isEmpty()) {
            EXPECT_EQ(alertText(), QStringLiteral("修改成功"));
            EXPECT_EQ(decoded(lastRequest(account_replies::changePwdPath), QStringLiteral("newpwd")), ladder.second);
        } else {
            EXPECT_EQ(alertText(), ladder.refusal);
            // The button stays blocked while the refusal is up, so a second tap cannot raise
            // another one; OK gives it back.
            EXPECT_FALSE(screen->setBtn->isUserInteractionEnabled());
            pressOk();
            EXPECT_TRUE(screen->setBtn->isUserInteractionEnabled());
            EXPECT_TRUE(server.requests(account_replies::changePwdPath).isEmpty());
        }
        closeAlerts();
        navigation->popToRootViewController(false);
    }
}

TEST_F(PasswordFormsTest, ANewLoginPasswordArrivesAsTypedAndIsStoredAsTheServerGotIt)
{
    const LogCapture log;
    auto *screen = open(new alterPassVC);
    type(screen->oldPassField, loginPassword);
    type(screen->NPassField, awkward);
    type(screen->confirmPassField, awkward);
    view_testing::saveShot(QStringLiteral("login-password"));
    ASSERT_TRUE(view_testing::tap(screen->setBtn));
    const RecordedRequest request = lastRequest(account_replies::changePwdPath);
    EXPECT_EQ(decoded(request, QStringLiteral("oldpwd")), loginPassword);
    EXPECT_EQ(decoded(request, QStringLiteral("newpwd")), awkward);
    EXPECT_EQ(decoded(request, QStringLiteral("confirmpwd")), awkward);
    EXPECT_EQ(decoded(request, QStringLiteral("guid")), QStringLiteral("g/1+2"));
    // Exactly oldpwd, newpwd, confirmpwd and guid. The session and the bearer token travel in
    // headers, so one more query item fails here.
    EXPECT_EQ(request.query.queryItems().size(), 4);
    EXPECT_EQ(request.headers.value("session-token"), QByteArray("10001|s1"));
    EXPECT_EQ(request.headers.value("authorization"), QByteArray("Bearer a1"));
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(UserManager::sharedUser()->password(), decoded(request, QStringLiteral("newpwd")));
    // The fragment pw also covers the parameter names oldpwd, newpwd and confirmpwd. The match is
    // case-sensitive, so a line with Pwd does not trip it. The typed password is looked for in
    // percent-encoded form, as it would stand in a logged URL.
    for (const QString &line : log.lines()) {
        EXPECT_FALSE(line.contains(QStringLiteral("pw")) || line.contains(QStringLiteral("newpwd"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QString::fromLatin1(QUrl::toPercentEncoding(awkward)))) << line.toStdString();
    }
    pressOk();
    EXPECT_FALSE(stillOpen(screen));
}

TEST_F(PasswordFormsTest, LoginPasswordRepliesAreJudgedByTheirMessage)
{
    // One server reply and the state it must leave. The dropped field stands for the separate
    // notice held by dro(), so a row can expect no alert and still be dropped.
    struct ReplyCase {
        const char *name;
        FakeReply reply;
        QString alert;  // empty: none
        bool stored;
        bool dropped;
        bool signsOutOnOk = false;
    };
    // The message text decides, not the flag: flag 0 with the success text stores the new
    // password, flag 1 with another text does not. Flag -2 still stores it on the success text but
    // raises the notice instead of an alert. Flag -3 overrides the text, so even the success text
    // stores nothing and the ban wording is shown. Flags may arrive as numbers or strings. A reply
    // that is not JSON gives the uncertain-outcome text.
    const QList<ReplyCase> cases{
        {"success", FakeReply::json(QJsonObject{{"flag", 1}, {"msg", "修改成功"}}), QStringLiteral("修改成功"), true,
         false},
        {"success with flag 0", FakeReply::json(QJsonObject{{"flag", "0"}, {"msg", "修改成功"}}),
         QStringLiteral("修改成功"), true, false},
        {"refusal with flag 1", FakeReply::json(QJsonObject{{"flag", 1}, {"msg", "密码太简单"}}),
         QStringLiteral("密码太简单"), false, false},
        {"dropped after the change", FakeReply::json(QJsonObject{{"flag", -2}, {"msg", "修改成功"}}), {}, true, true},
        {"banned", FakeReply::json(QJsonObject{{"flag", -3}, {"msg", "账号已封"}}), QStringLiteral("您的账号已被封禁"),
         false, false, true},
        {"banned with the success text", FakeReply::json(QJsonObject{{"flag", -3}, {"msg", "修改成功"}}),
         QStringLiteral("您的账号已被封禁"), false, false, true},
        {"signed in elsewhere", FakeReply::json(QJsonObject{{"flag", "-4"}, {"msg", "账号在别处登录"}}),
         QStringLiteral("账号在别处登录"), false, false, true},
        {"no message", FakeReply::json(QJsonObject{{"flag", 1}}), {}, false, false},
        {"not JSON", FakeReply::raw("<html>busy</html>", "text/html"),
         UncertainOutcome::text(UncertainOutcome::loginPassword), false, false},
    };
    for (const ReplyCase &reply : cases) {
        SCOPED_TRACE(reply.name);
        // A stored row leaves next1 in the record, and the form would then refuse loginPassword as
        // a wrong old password before sending anything.
        UserManager::sharedUser()->setPassword(loginPassword);
        server.clear();
        server.on("GET", account_replies::changePwdPath, reply.reply);
        auto *screen = open(new alterPassVC);
        type(screen->oldPassField, loginPassword);
        type(screen->NPassField, QStringLiteral("next1"));
        type(screen->confirmPassField, QStringLiteral("next1"));
        ASSERT_TRUE(view_testing::tap(screen->setBtn));
        lastRequest(account_replies::changePwdPath);
        // With no alert expected there is nothing on screen to wait for, so wait for the answer;
        // looking earlier would find no alert merely because the reply was still on its way.
        if (reply.alert.isEmpty())
            ASSERT_TRUE(testing_support::waitUntilAnswered());
        else
            ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alertText(), reply.alert);
        EXPECT_EQ(UserManager::sharedUser()->password(), reply.stored ? QStringLiteral("next1") : loginPassword);
        EXPECT_EQ(CustomAlertView::sharedAlert()->dro() != nullptr, reply.dropped);
        if (reply.signsOutOnOk) {
            pressOk();
            EXPECT_TRUE(UserManager::sharedUser()->guid().isEmpty()) << "the member is signed out";
        } else if (!reply.alert.isEmpty() && !reply.stored) {
            pressOk();
            EXPECT_TRUE(screen->setBtn->isUserInteractionEnabled());
            EXPECT_EQ(look(screen->setBtn), QStringLiteral("img_xgzl_xiugai"));
        }
        closeAlerts();
        // The notice hangs on the shared alert, not on this screen; left up, it would make the
        // next row find dro() set. The guid is put back below because the sign-out rows emptied
        // it.
        if (CustomAlertView::sharedAlert()->dro())
            CustomAlertView::sharedAlert()->iknow();
        UserManager::sharedUser()->setGuid(QStringLiteral("g/1+2"));
        navigation->popToRootViewController(false);
    }
}

TEST_F(PasswordFormsTest, TheLoginPasswordButtonComesBackOnAReplyWithoutAMessage)
{
    // Flag 1 without a message raises no alert, so there is no OK to unblock the button and the
    // reply itself has to do it.
    server.on("GET", account_replies::changePwdPath, FakeReply::json(QJsonObject{{"flag", 1}}));
    auto *screen = open(new alterPassVC);
    type(screen->oldPassField, loginPassword);
    type(screen->NPassField, QStringLiteral("next1"));
    type(screen->confirmPassField, QStringLiteral("next1"));
    ASSERT_TRUE(view_testing::tap(screen->setBtn));
    EXPECT_EQ(look(screen->setBtn), QStringLiteral("img_xgzl_xiugai_hui"));
    lastRequest(account_replies::changePwdPath);
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_TRUE(screen->setBtn->isUserInteractionEnabled());
    EXPECT_EQ(look(screen->setBtn), QStringLiteral("img_xgzl_xiugai"));
    EXPECT_EQ(alertText(), QString());
}

TEST_F(PasswordFormsTest, WithdrawalPasswordModeFollowsIsSetPass)
{
    // Only the exact text 1 selects change mode; empty, 0 and even true open the form for a first
    // withdrawal password.
    const QList<std::pair<QString, bool>> cases{
        {{}, false}, {QStringLiteral("0"), false}, {QStringLiteral("true"), false}, {QStringLiteral("1"), true}};
    for (const auto &[isSetPass, changeMode] : cases) {
        SCOPED_TRACE(isSetPass.toStdString());
        UserManager::sharedUser()->setIsSetPass(isSetPass);
        auto *screen = open(new safePassVC);
        EXPECT_EQ(screen->queren, changeMode);
        EXPECT_EQ(screen->yuanmiLab->text(), changeMode ? QStringLiteral("原密码") : QStringLiteral("提现密码"));
        EXPECT_EQ(screen->nPassword->placeholder(),
                  changeMode ? QStringLiteral("请输入新提现密码(6~12位)") : QStringLiteral("请确认提现密码"));
        EXPECT_EQ(view_testing::isShown(screen->confirmPass), changeMode);
        EXPECT_EQ(screen->buttonTop, changeMode ? 120 : 74);
        EXPECT_EQ(look(screen->setBtn), changeMode ? QStringLiteral("img_xgzl_xiugai") : QStringLiteral("img_xgzl_queding"));
        EXPECT_TRUE(screen->safePassField->isSecureTextEntry());
        view_testing::saveShot(changeMode ? QStringLiteral("withdrawal-password-change")
                                          : QStringLiteral("withdrawal-password-first"));
        navigation->popToRootViewController(false);
    }
}

TEST_F(PasswordFormsTest, WithdrawalPasswordLadders)
{
    // The length limits are tried from both sides: ab12c has 5 characters and is refused, ab12c3
    // has 6 and passes, abcdefghijk12 has 13 and is refused. ab12_c34 has 8, so its underscore is
    // what fails, although the alert speaks of 6 to 12 characters. In change mode the old
    // password's form is checked before a new one is asked for, and a missing third entry counts
    // as a mismatch.
    const QList<std::pair<bool, LadderCase>> cases{
        {false, {"first: empty", {}, {}, {}, QStringLiteral("提现密码不能为空")}},
        {false, {"first: five", QStringLiteral("ab12c"), QStringLiteral("ab12c"), {}, QStringLiteral("提现密码需要6~12位字符")}},
        {false, {"first: underscore", QStringLiteral("ab12_c34"), QStringLiteral("ab12_c34"), {},
                 QStringLiteral("提现密码需要6~12位字符")}},
        {false, {"first: no confirmation", QStringLiteral("ab12c3"), {}, {}, QStringLiteral("密码不一致")}},
        {false, {"first: differing", QStringLiteral("ab12c3"), QStringLiteral("ab12c4"), {}, QStringLiteral("密码不一致")}},
        {false, {"first: sent", QStringLiteral("Ab12c3"), QStringLiteral("Ab12c3"), {}, {}}},
        {true, {"change: empty", {}, {}, {}, QStringLiteral("请输入原密码")}},
        {true, {"change: thirteen", QStringLiteral("abcdefghijk12"), {}, {}, QStringLiteral("旧密码为6~12位字符")}},
        {true, {"change: no new", QStringLiteral("abc123"), {}, {}, QStringLiteral("请输入新密码")}},
        {true, {"change: short new", QStringLiteral("abc123"), QStringLiteral("x1"), {}, QStringLiteral("新密码要求6~12位字符")}},
        {true, {"change: no third", QStringLiteral("abc123"), QStringLiteral("xyz789"), {}, QStringLiteral("新密码不一致")}},
        {true, {"change: sent", QStringLiteral("abc123"), QStringLiteral("xyz789"), QStringLiteral("xyz789"), {}}},
    };
    for (const auto &[changeMode, ladder] : cases) {
        SCOPED_TRACE(ladder.name);
        server.clear();
        QJsonObject data = account_replies::dataSet();
        // A first one is taken only while none is set.
        if (changeMode)
            data.insert(QStringLiteral("payPassword"), QStringLiteral("abc123"));
        account_replies::serve(server, data);
        // The record picks the screen's mode and the data set stands for the server's side, so the
        // two have to agree in each row.
        UserManager::sharedUser()->setIsSetPass(changeMode ? QStringLiteral("1") : QString());
        auto *screen = open(new safePassVC);
        type(screen->safePassField, ladder.first);
        type(screen->nPassword, ladder.second);
        type(screen->confirmPass, ladder.third);
        ASSERT_TRUE(view_testing::tap(screen->setBtn));
        ASSERT_TRUE(waitForAlert());
        // The names run against the modes: changing an existing password goes to
        // setPayPasswordPath, setting a first one to changePayPasswordPath. With the two swapped
        // here the refused rows would still pass, as they only ask that the path saw no request.
        const QString path = changeMode ? account_replies::setPayPasswordPath : account_replies::changePayPasswordPath;
        if (ladder.refusal.isEmpty()) {
            const RecordedRequest request = lastRequest(path);
            // A change names the member by memberid and carries both passwords; a first one goes
            // by guid, its confirmation having been compared in the form.
            if (changeMode) {
                EXPECT_EQ(alertText(), QStringLiteral("修改成功"));
                EXPECT_EQ(decoded(request, QStringLiteral("password")), ladder.first);
                EXPECT_EQ(decoded(request, QStringLiteral("newpassword")), ladder.second);
                EXPECT_EQ(decoded(request, QStringLiteral("memberid")), QStringLiteral("10001"));
            } else {
                EXPECT_EQ(alertText(), QStringLiteral("提现密码设置成功"));
                EXPECT_EQ(decoded(request, QStringLiteral("guid")), QStringLiteral("g/1+2"));
                EXPECT_EQ(decoded(request, QStringLiteral("password")), ladder.first);
                EXPECT_FALSE(view_testing::isShown(screen->stishiLab));
            }
            EXPECT_EQ(UserManager::sharedUser()->IsSetPass(), QStringLiteral("1"));
            pressOk();
            EXPECT_FALSE(stillOpen(screen));
        } else {
            EXPECT_EQ(alertText(), ladder.refusal);
            pressOk();
            EXPECT_TRUE(screen->setBtn->isUserInteractionEnabled());
            EXPECT_TRUE(server.requests(path).isEmpty());
        }
        closeAlerts();
        navigation->popToRootViewController(false);
    }
}

TEST_F(PasswordFormsTest, AWithdrawalPasswordReplyLeavesTheButtonToItsAlert)
{
    UserManager::sharedUser()->setIsSetPass(QStringLiteral("1"));
    auto *screen = open(new safePassVC);
    // wrong1 has six permitted characters and passes the form's own check, so the refusal that
    // follows is the server's answer.
    type(screen->safePassField, QStringLiteral("wrong1"));
    type(screen->nPassword, QStringLiteral("xyz789"));
    type(screen->confirmPass, QStringLiteral("xyz789"));
    ASSERT_TRUE(view_testing::tap(screen->setBtn));
    EXPECT_EQ(look(screen->setBtn), QStringLiteral("img_xgzl_xiugai_hui"));
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertText(), QStringLiteral("原提现密码错误"));
    // The button comes back in two steps: its normal picture is there while the alert is up, but
    // it takes taps only after OK.
    EXPECT_EQ(look(screen->setBtn), QStringLiteral("img_xgzl_xiugai"));
    EXPECT_FALSE(screen->setBtn->isUserInteractionEnabled());
    pressOk();
    EXPECT_TRUE(screen->setBtn->isUserInteractionEnabled());
    EXPECT_TRUE(UserManager::sharedUser()->IsSetPass() == QStringLiteral("1"));
}

TEST_F(PasswordFormsTest, ADroppedSignInLeavesTheWithdrawalButtonBlockedWithoutAnAlert)
{
    // Flag -2 brings up the notice and no alert. This button is freed by an alert's OK, so without
    // one it stays blocked.
    server.on("GET", account_replies::changePayPasswordPath,
              FakeReply::json(QJsonObject{{"flag", -2}, {"msg", "请重新登录"}}));
    auto *screen = open(new safePassVC);
    type(screen->safePassField, QStringLiteral("abc123"));
    type(screen->nPassword, QStringLiteral("abc123"));
    ASSERT_TRUE(view_testing::tap(screen->setBtn));
    ASSERT_TRUE(testing_support::waitUntil([] { return CustomAlertView::sharedAlert()->dro() != nullptr; }));
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_EQ(alertText(), QString());
    EXPECT_FALSE(screen->setBtn->isUserInteractionEnabled());
    EXPECT_NE(UserManager::sharedUser()->IsSetPass(), QStringLiteral("1"));
}

TEST_F(PasswordFormsTest, AnAlertOutlivingItsScreenDoesNothingOnOk)
{
    auto *screen = open(new alterPassVC);
    ASSERT_TRUE(view_testing::tap(screen->setBtn));
    ASSERT_TRUE(waitForAlert());
    // QPointer turns null when the screen is destroyed. Waiting for that makes sure OK is pressed
    // with the screen really gone, not merely popped, so the alert's action must not depend on it.
    QPointer<alterPassVC> gone(screen);
    navigation->popToRootViewController(false);
    ASSERT_TRUE(testing_support::waitUntil([&] { return gone.isNull(); }));
    pressOk();
    EXPECT_EQ(alertText(), QString());
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}
