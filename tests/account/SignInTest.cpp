/*
 * Checks log-in and registration from the form to the server and back, including the failures. A
 * test sets the fake server's replies, works the pop-up's panels, waits for a tab, an alert or a
 * request, and then reads the recorded requests. Both forms first fetch a token from /Token and
 * send it along as a bearer token. A register button that is held back during a request returns
 * when the alert about the outcome is dismissed, and the tests check that moment because a further
 * attempt depends on it.
 */
#include "Common/GetIPUtil.h"
#include "Common/LCPanNavigationController.h"
#include "account/RegistProtocolVC.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/Label.h"
#include "platform/web/WebView.h"
#include "tests/account/SignInFixture.h"
#include "tests/support/PostedNotifications.h"
#include "ui/UncertainOutcome.h"

namespace {

const QString loginPath = QStringLiteral("/Api/User/login");
const QString registerPath = QStringLiteral("/Api/User/Register");

// The guid is derived from the id, so "77" gives "g-77". The user name is "alice01" whatever was
// typed, which lets a test tell the server's name from the form's.
QJsonObject memberReply(const QString &memberid)
{
    return {{"flag", 1},
            {"msg", "ok"},
            {"result", QJsonObject{{"memberid", memberid}, {"guid", "g-" + memberid}, {"user_name", "alice01"},
                                   {"SessionToken", "s-1"}, {"accessToken", "a-1"}}}};
}

}  // namespace

TEST_F(SignInTest, PasswordLogInFromTheNoticesTabSignsInAndKeepsTheMember)
{
    server.on("POST", loginPath, FakeReply::json(memberReply("77")));
    // Created before signing in, so that a notification posted during the log-in is caught.
    PostedNotifications posts({QStringLiteral("getLottery")});
    openSignInFromTab(2);
    type(popUp->logView->acountField, QStringLiteral("alice01"));
    type(popUp->logView->passWordField, QStringLiteral("secret1"));
    view_testing::saveShot(QStringLiteral("signin_popup"));
    ASSERT_TRUE(view_testing::tap(popUp->logView->loginBtn));
    ASSERT_TRUE(signedInTo(2));

    // value(0) gives an empty request if none came, so the checks below fail instead of reading
    // past the list.
    const RecordedRequest token = server.requests(QStringLiteral("/Token")).value(0);
    EXPECT_EQ(token.method, "POST");
    // The token request identifies the client with the Basic scheme; the log-in after it carries
    // the token received, "tok-1", as Bearer.
    EXPECT_EQ(token.headers.value("authorization"), "Basic " + QByteArray("ivnkkpl:xrnlwqeq72&").toBase64());
    EXPECT_EQ(token.body, "grant_type=client_credentials");
    const RecordedRequest login = server.requests(loginPath).value(0);
    EXPECT_EQ(login.method, "POST");
    EXPECT_EQ(login.headers.value("authorization"), "Bearer tok-1");
    EXPECT_EQ(field(login.body, QStringLiteral("user_name")), QStringLiteral("alice01"));
    EXPECT_EQ(field(login.body, QStringLiteral("password")), QStringLiteral("secret1"));
    EXPECT_EQ(field(login.body, QStringLiteral("client_type")), QStringLiteral("2"));
    EXPECT_EQ(field(login.body, QStringLiteral("client_Id")), appState->UUID.get());
    EXPECT_EQ(rawField(login.body, "client_Ip"), appState->WANIPAdress.get().toUtf8());

    EXPECT_EQ(posts.posted, QStringList{QStringLiteral("getLottery")});
    // The push alias is the member id from the reply, not the name typed.
    EXPECT_EQ(PushClient::shared().alias(), QStringLiteral("77"));
    EXPECT_EQ(PushClient::shared().aliasSequence(), 7788);
    EXPECT_FALSE(popUp->logView->superview());
    EXPECT_FALSE(popUp->boom->superview());

    // The record outlives the process.
    UserManager::resetForTesting();
    // Fetched after the reset, since this is a new manager. It restores its record in the
    // background, so its values can be read only once isRestored() is true.
    const UserManager *user = UserManager::sharedUser();
    ASSERT_TRUE(testing_support::waitUntil([user] { return user->isRestored(); }));
    EXPECT_EQ(user->guid(), QStringLiteral("g-77"));
    EXPECT_EQ(user->SessionToken(), QStringLiteral("s-1"));
    // The reply holds no password, so this one was kept from the form.
    EXPECT_EQ(user->password(), QStringLiteral("secret1"));
}

TEST_F(SignInTest, FailedLogInShowsTheServersMessageAndKeepsThePopUp)
{
    // The first reply has a message of its own, which is shown as it is. The second has none and
    // the third is not JSON at all; both lead to the general network message.
    const struct {
        FakeReply reply;
        const char *shown;
    } cases[] = {
        {FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "密码错误"}}), "密码错误"},
        {FakeReply::json(QJsonObject{{"flag", "0"}}), "您的网络太差了"},
        {FakeReply::raw("<html>busy</html>", "text/html"), "您的网络太差了"},
    };
    openSignInFromTab(3);
    for (const auto &c : cases) {
        // Replaces the reply of the round before. The pop-up stays open throughout, so each round
        // also proves that another attempt is possible.
        server.on("POST", loginPath, c.reply);
        ASSERT_TRUE(view_testing::tap(popUp->logView->loginBtn));
        ASSERT_TRUE(alertSays(QString::fromUtf8(c.shown))) << c.shown;
        // The button stays off while the alert is up and comes back some time after it is
        // dismissed. The next round's tap needs it on.
        EXPECT_FALSE(popUp->logView->loginBtn->isUserInteractionEnabled());
        CustomAlertView::sharedAlert()->DetermineTishi();
        ASSERT_TRUE(testing_support::waitUntil([this] { return popUp->logView->loginBtn->isUserInteractionEnabled(); }));
        EXPECT_TRUE(UserManager::sharedUser()->guid().isEmpty());
        EXPECT_TRUE(host->shownTabs.isEmpty());
        EXPECT_TRUE(view_testing::isShown(popUp->logView));
    }
    // A failed log-in still names the device by whatever member id the record holds.
    EXPECT_EQ(PushClient::shared().alias(), QStringLiteral("(null)"));
}

TEST_F(SignInTest, TokenFailureAndLostConnectionGiveTheButtonBack)
{
    openSignInFromTab(1);
    // The answer is valid JSON but has no access_token, so the attempt must end before the log-in
    // request is sent.
    server.on("POST", QStringLiteral("/Token"), FakeReply::json(QJsonObject{{"error", "x"}}));
    ASSERT_TRUE(view_testing::tap(popUp->logView->loginBtn));
    ASSERT_TRUE(alertSays(QStringLiteral("登录失败")));
    EXPECT_TRUE(server.requests(loginPath).isEmpty());
    CustomAlertView::sharedAlert()->DetermineTishi();
    ASSERT_TRUE(testing_support::waitUntil([this] { return popUp->logView->loginBtn->isUserInteractionEnabled(); }));

    // Now the token arrives and the connection breaks one step later, at the log-in itself.
    server.on("POST", QStringLiteral("/Token"), FakeReply::json(QJsonObject{{"access_token", "tok-2"}}));
    server.on("POST", loginPath, FakeReply::drop());
    ASSERT_TRUE(view_testing::tap(popUp->logView->loginBtn));
    // This failure appears as a label, and the button is usable as soon as it is seen, with
    // nothing dismissed first.
    ASSERT_TRUE(testing_support::waitUntil([&] { return view_testing::findLabel(QStringLiteral("请检查您的网络")) != nullptr; }));
    EXPECT_TRUE(popUp->logView->loginBtn->isUserInteractionEnabled());
}

TEST_F(SignInTest, HomeScreenButtonsContinueWithTheirBlockInsteadOfATab)
{
    server.on("POST", loginPath, FakeReply::json(memberReply("5")));
    QStringList continued;
    // Opened this way, the pop-up reports success by calling the block with "yes", and the host is
    // not asked for a tab.
    popUp->checkShouYeIsLogin([&](const QString &text) { continued << text; });
    type(popUp->logView->acountField, QStringLiteral("bob0001"));
    ASSERT_TRUE(view_testing::tap(popUp->logView->loginBtn));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !continued.isEmpty(); }));
    EXPECT_EQ(continued, QStringList{QStringLiteral("yes")});
    EXPECT_TRUE(host->shownTabs.isEmpty());

    // Signed out again, the pop-up offers the last user name with an empty password.
    UserManager::sharedUser()->setGuid({});
    popUp->setLoginIndex(3);
    popUp->setIsFromShouYe(false);
    popUp->tanchulogin();
    // "bob0001" was typed but the reply said "alice01": the name offered is the one the server
    // returned.
    EXPECT_EQ(popUp->logView->acountField->text(), QStringLiteral("alice01"));
    EXPECT_TRUE(popUp->logView->passWordField->text().isEmpty());
}

TEST_F(SignInTest, SpecialCharactersReachTheServerAsTyped)
{
    // The characters chosen have a meaning in form data: "&" and "=" separate, "+" can stand for a
    // space and "%" begins an escape.
    const QString name = QStringLiteral("a&b=c+d%e f");
    const QString secret = QStringLiteral("p&w=1+2%3 x");
    server.on("POST", loginPath, FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "no"}}));
    openSignInFromTab(2);
    type(popUp->logView->acountField, name);
    type(popUp->logView->passWordField, secret);
    ASSERT_TRUE(view_testing::tap(popUp->logView->loginBtn));
    ASSERT_TRUE(server.waitForRequests(loginPath, 1));
    const QByteArray body = server.requests(loginPath).first().body;
    EXPECT_EQ(field(body, QStringLiteral("user_name")), name);
    EXPECT_EQ(field(body, QStringLiteral("password")), secret);
    // The five are user_name, password, client_type, client_Id and client_Ip. A raw "&" in the
    // name or the password would add an item each, making seven.
    EXPECT_EQ(QUrlQuery(QString::fromLatin1(body)).queryItems().size(), 5) << body.constData();

    // The registration's query, with a referrer of the same kind.
    server.on("GET", registerPath, FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "exists"}}));
    // The failed log-in's alert is awaited and closed first, so that it is not still up when the
    // registration begins.
    ASSERT_TRUE(alertSays(QStringLiteral("no")));
    EXPECT_TRUE(alert_testing::pressOk());
    popUp->zhuceFromLogin();
    registerView *panel = popUp->regView;
    panel->acountField->setText(QStringLiteral("carol01"));
    panel->passField->setText(QStringLiteral("carol02"));
    panel->pass2Field->setText(QStringLiteral("carol02"));
    panel->recPeople->setText(QStringLiteral("12&pid=99"));
    popUp->trueRegisterBtnClick();
    ASSERT_TRUE(server.waitForRequests(registerPath, 1));
    const RecordedRequest registration = server.requests(registerPath).first();
    EXPECT_EQ(field(registration, QStringLiteral("pid")), QStringLiteral("12&pid=99"));
    // Sent raw, the referrer "12&pid=99" would break into pid=12 and a second pid=99, giving five
    // items instead of four.
    EXPECT_EQ(registration.query.queryItems().size(), 4);
}

TEST_F(SignInTest, RegistrationSignsTheNewMemberInWithTheWelcome)
{
    // Registering returns a message only. The member's record comes from the log-in that follows
    // by itself, so both replies must be ready.
    server.on("GET", registerPath, FakeReply::json(QJsonObject{{"flag", 1}, {"msg", "欢迎 carol01 加入"}}));
    server.on("POST", loginPath, FakeReply::json(memberReply("8")));
    openSignInFromTab(3);
    ASSERT_TRUE(view_testing::tap(popUp->logView->zhuceButton));
    registerView *panel = popUp->regView;
    ASSERT_TRUE(testing_support::waitUntil([&] { return panel->center() == centre() + QPointF(4, 0); }));
    // The agreement's mark shows from the start, so this test can register without touching it.
    EXPECT_FALSE(panel->xieyiImag->isHidden());
    type(panel->acountField, QStringLiteral("carol01"));
    type(panel->passField, QStringLiteral("carol02"));
    type(panel->pass2Field, QStringLiteral("carol02"));
    // Typed through the input method; the keyboard goes with the register tap.
    ASSERT_TRUE(panel->nickname->becomeFirstResponder());
    panel->nickname->setText(QStringLiteral("卡罗"));
    // A tap beside the fields puts the keyboard away and the panel back.
    popUp->touchesEnded();
    EXPECT_FALSE(panel->nickname->isFirstResponder());
    EXPECT_EQ(panel->center(), centre() + QPointF(4, 0));
    view_testing::saveShot(QStringLiteral("signin_registration"));
    ASSERT_TRUE(view_testing::tap(panel->trueRegisterBtn));

    ASSERT_TRUE(signedInTo(3));
    const RecordedRequest registration = server.requests(registerPath).value(0);
    EXPECT_EQ(registration.headers.value("authorization"), "Bearer tok-1");
    EXPECT_EQ(field(registration, QStringLiteral("user_name")), QStringLiteral("carol01"));
    // The referrer field was left empty, and "0" is sent in its place.
    EXPECT_EQ(field(registration, QStringLiteral("pid")), QStringLiteral("0"));
    // A nickname was typed above, yet it is not part of the request.
    EXPECT_FALSE(registration.query.hasQueryItem(QStringLiteral("nickname")));
    // The address is escaped once more as a whole: the public address's "%" goes out as "%25".
    EXPECT_EQ(registration.query.queryItemValue(QStringLiteral("client_Ip"), QUrl::FullyDecoded), appState->WANIPAdress.get());
    // The direct log-in uses the registration's token.
    EXPECT_EQ(server.requests(QStringLiteral("/Token")).size(), 1);
    // The direct log-in takes its password from the registration panel; nothing was typed into the
    // log-in form.
    EXPECT_EQ(field(server.requests(loginPath).value(0).body, QStringLiteral("password")), QStringLiteral("carol02"));

    ASSERT_TRUE(alertSays(QStringLiteral("欢迎 carol01 加入")));
    const Label *welcome = view_testing::findLabel(QStringLiteral("欢迎 carol01 加入"));
    // The new member's name is picked out in blue. In "欢迎 carol01 加入" two characters and a space
    // come before it, so the range starts at 3 and is 7 long.
    EXPECT_EQ(blueRanges(welcome), (QList<TextRange>{{3, 7}}));
    EXPECT_TRUE(UserDefaults::standard().stringForKey(QStringLiteral("注")).isNull());
    EXPECT_TRUE(panel->trueRegisterBtn->isUserInteractionEnabled());
}

TEST_F(SignInTest, RegisterChecksEveryFieldAgainAndSendsNothingWhileOneFails)
{
    // The first three rows show that an empty field is reported before any comparison: "abcdef2"
    // with an empty confirmation asks for the confirmation and does not say that the passwords
    // differ. The agreement row is the one answered by an alert.
    const struct {
        const char *account;
        const char *password;
        const char *password2;
        bool agreed;
        const char *shown;  // in the message line, else an alert
        bool inAlert;
    } cases[] = {
        {"", "abcdef1", "abcdef1", true, "账号不能为空", false},
        {"abcdef1", "", "abcdef1", true, "密码不能为空", false},
        {"abcdef1", "abcdef2", "", true, "请确认密码", false},
        {"abcdef1", "abcdef2", "abcdef2", false, "请阅读并同意《注册协议》", true},
        // Each passing field left last would have hidden these.
        {"ab_cd", "abcdef2", "abcdef2", true, "账号需要6~12位字母或数字", false},
        {"abcdef1", "abcdef1", "abcdef1", true, "账号与密码不能相同", false},
        {"abcdef1", "abcdef2", "abcdef3", true, "密码不一致", false},
    };
    openSignInFromTab(1);
    popUp->zhuceFromLogin();
    registerView *panel = popUp->regView;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        panel->acountField->setText(QString::fromUtf8(c.account));
        panel->passField->setText(QString::fromUtf8(c.password));
        panel->pass2Field->setText(QString::fromUtf8(c.password2));
        // The member leaves the confirmation last.
        popUp->textFieldDidEndEditing(panel->pass2Field);
        // Hidden by hand after the field's own check has run, so that a visible message below can
        // come only from the register button.
        panel->souceLable->setHidden(true);
        // The call flips the agreement, and its state carries over from row to row, so it is made
        // only when the state is wrong. The fourth row switches it off and the fifth on again.
        if (popUp->yeyiBool() != c.agreed)
            popUp->zhucexieyiImage();
        EXPECT_EQ(panel->xieyiImag->isHidden(), !c.agreed);
        popUp->trueRegisterBtnClick();
        if (c.inAlert) {
            EXPECT_TRUE(alertSays(QString::fromUtf8(c.shown)));
            // The alert has to be closed before the next row, which expects its message in the
            // panel.
            EXPECT_TRUE(alert_testing::pressOk());
        } else {
            EXPECT_EQ(panel->souceLable->text(), QString::fromUtf8(c.shown));
            EXPECT_FALSE(panel->souceLable->isHidden());
        }
        EXPECT_TRUE(panel->trueRegisterBtn->isUserInteractionEnabled());
    }
    // An empty list proves little while a request may still be under way, so the wait comes first.
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    // Not even a token is asked for: the fields are checked before the first request.
    EXPECT_TRUE(server.requests(QStringLiteral("/Token")).isEmpty());
    EXPECT_TRUE(server.requests(registerPath).isEmpty());
}

TEST_F(SignInTest, FailedRegistrationBreaksTheMessageBeforeItsParenthesis)
{
    server.on("GET", registerPath, FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "注册失败(账号已存在)"}}));
    openSignInFromTab(1);
    popUp->zhuceFromLogin();
    registerView *panel = popUp->regView;
    panel->acountField->setText(QStringLiteral("dave001"));
    panel->passField->setText(QStringLiteral("dave002"));
    panel->pass2Field->setText(QStringLiteral("dave002"));
    popUp->trueRegisterBtnClick();
    // The line break is put in for display. The last check shows that zhuceMsg() still holds the
    // server's text without it.
    ASSERT_TRUE(alertSays(QStringLiteral("注册失败\n(账号已存在)")));
    EXPECT_FALSE(panel->trueRegisterBtn->isUserInteractionEnabled());
    CustomAlertView::sharedAlert()->DetermineTishi();
    ASSERT_TRUE(testing_support::waitUntil([&] { return panel->trueRegisterBtn->isUserInteractionEnabled(); }));
    // A refused registration must not go on to the direct log-in.
    EXPECT_TRUE(server.requests(loginPath).isEmpty());
    EXPECT_EQ(popUp->zhuceMsg(), QStringLiteral("注册失败(账号已存在)"));
}

TEST_F(SignInTest, AgreementPageShowsTheImageServersPage)
{
    server.serveFile(QStringLiteral("/wap/xy.html"), "<html><head><title>注册协议</title></head><body>条款</body></html>",
                     "text/html; charset=utf-8");
    openSignInFromTab(1);
    popUp->zhuceFromLogin();
    ASSERT_TRUE(view_testing::tap(popUp->regView->xieyiBut));
    // The page may be pushed some time after the tap. The wait's result is not used; the lookup
    // after it is what gets asserted.
    testing_support::waitUntil([] { return qobject_cast<RegistProtocolVC *>(common_testing::rootNavigation()->viewControllers().last()); });
    auto *page = qobject_cast<RegistProtocolVC *>(common_testing::rootNavigation()->viewControllers().last());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->webView());
    // The title comes from the served HTML, so a match means that the page was loaded and parsed.
    // A web page may take long, hence the explicit limit.
    ASSERT_TRUE(testing_support::waitUntil([&] { return page->webView()->title() == QStringLiteral("注册协议"); }, 20000));
    EXPECT_EQ(page->webView()->url(), QUrl(GetIPUtil::getImgIP() + QStringLiteral("/wap/xy.html")));
    // The fake server listens on a separate port for images, and the recorded port shows which of
    // the two was asked.
    EXPECT_EQ(server.requests(QStringLiteral("/wap/xy.html")).value(0).port, server.imagePort());
    common_testing::rootNavigation()->popViewController(false);
}

// A new account whose answer is lost: it went once, the member is told to
// try signing in with it, and the button comes back once that has been read.
TEST_F(SignInTest, ALostNewAccountWentOnceAndSaysHowToCheckIt)
{
    // Both forms create an account and share the notice that follows; they differ in the request,
    // in the way the panel is opened and in the first line of the message.
    const struct {
        const char *name;
        QString path;
        bool weChat;  // the account setting of a WeChat member, or a registration
        QString lead;  // the form's own words for the failure
    } cases[] = {
        {"registration", registerPath, false, QStringLiteral("请检查您的网络")},
        {"account setting", QStringLiteral("/api/Oauth/ChangeUserInfo"), true, QStringLiteral("网络不给力,请检查网络")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The request arrives and is recorded, but the connection is dropped without an answer.
        // The form cannot know whether the account was created.
        server.on("GET", c.path, FakeReply::drop());
        registerView *panel = nullptr;
        if (c.weChat) {
            popUp->tanchuNewUserReg();
            panel = popUp->weiXinregView;
        } else {
            openSignInFromTab(1);
            popUp->zhuceFromLogin();
            panel = popUp->regView;
        }
        panel->acountField->setText(QStringLiteral("erin001"));
        panel->passField->setText(QStringLiteral("erin002"));
        panel->pass2Field->setText(QStringLiteral("erin002"));
        ASSERT_TRUE(view_testing::pressByAccessibility(panel->trueRegisterBtn));
        ASSERT_TRUE(alertSays(c.lead + QLatin1Char('\n') + UncertainOutcome::text(UncertainOutcome::newAccount)));
        // Exactly one request: repeating it automatically might create the account twice or report
        // it as taken.
        EXPECT_EQ(server.requests(c.path).size(), 1);
        EXPECT_FALSE(panel->trueRegisterBtn->isUserInteractionEnabled()) << "not back before the notice is read";
        EXPECT_TRUE(alert_testing::pressOk());
        EXPECT_TRUE(panel->trueRegisterBtn->isUserInteractionEnabled());
        // With the outcome unknown, the form does not try to log in by itself; that is left to the
        // member.
        EXPECT_TRUE(server.requests(loginPath).isEmpty());
    }
}
