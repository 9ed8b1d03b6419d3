#include "account/loginView.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/Window.h"
#include "tests/account/SignInFixture.h"
#include "tests/support/PostedNotifications.h"

namespace {

const QString weixinPath = QStringLiteral("/api/Oauth/WeixinLogin");
const QString newWeixinPath = QStringLiteral("/api/Oauth/NewWeixinLogin");
const QString oldWeixinPath = QStringLiteral("/api/Oauth/OldUserLogin");

// Builds the reply that counts as a successful sign-in on the three login paths. The guid follows
// from the member id, so "31" yields "g-31" and a test can tell whose reply was stored.
QJsonObject signedIn(const QString &memberid, const QString &msg = QStringLiteral("ok"))
{
    return {{"flag", 1}, {"msg", msg}, {"result", QJsonObject{{"memberid", memberid}, {"guid", "g-" + memberid}}}};
}

class WeChatSignIn : public SignInTest {
protected:
    void SetUp() override
    {
        SignInTest::SetUp();
        // This has to follow the base SetUp and come before a test taps the WeChat button, because
        // the tap asks the shared client for the authorisation.
        SharingClient::shared().setAuthorization(&weChat);
    }
    // Each of the three login requests must carry the same WeChat user, so the tests share this
    // check and add only the fields peculiar to their own path.
    void checkWeChatUser(const RecordedRequest &request)
    {
        EXPECT_EQ(request.headers.value("authorization"), "Bearer tok-1");
        // The id contains & and =, which would split the query into extra items if it were sent
        // unescaped.
        EXPECT_EQ(field(request, QStringLiteral("open_id")), QStringLiteral("o&1=x"));
        // Chinese text, a space, a plus and a bare percent sign each come back changed if the name
        // is escaped wrongly or twice.
        EXPECT_EQ(field(request, QStringLiteral("nickname")), QStringLiteral("微信 用户+1%"));
        EXPECT_EQ(field(request, QStringLiteral("headimgurl")), QStringLiteral("http://img/h.png?a=1&b=2"));
        EXPECT_EQ(field(request, QStringLiteral("client_Id")), appState->UUID.get());
        EXPECT_EQ(field(request, QStringLiteral("client_type")), QStringLiteral("2"));
    }
    // The choice counts as shown once its centre coincides with the expected centre, so callers
    // poll this instead of reading it once after a tap.
    bool choiceShown() const { return popUp->newAndOld->center() == centre(); }

    // A member rather than a local of SetUp, since the client holds its address while the test
    // body runs.
    AuthorisingWeChat weChat;
};

}  // namespace

TEST_F(WeChatSignIn, BoundAccountSignsInLikeAPasswordLogIn)
{
    server.on("GET", weixinPath, FakeReply::json(signedIn("31")));
    PostedNotifications posts({QStringLiteral("getLottery")});
    openSignInFromTab(2);
    ASSERT_TRUE(view_testing::tap(popUp->weixinsq));
    ASSERT_TRUE(signedInTo(2));
    EXPECT_EQ(weChat.platforms, QList<int>{SharingClient::WeChat});
    EXPECT_EQ(weChat.associated, QStringList{QStringLiteral("uid-1")});
    // value(0) yields an empty request when none was recorded, so a missing request fails the
    // field checks instead of reading past the list.
    checkWeChatUser(server.requests(weixinPath).value(0));
    // A bound account is finished after one request; the path that creates accounts must stay
    // untouched.
    EXPECT_TRUE(server.requests(newWeixinPath).isEmpty());
    // Comparing the whole list also proves that the notification was posted exactly once.
    EXPECT_EQ(posts.posted, QStringList{QStringLiteral("getLottery")});
    EXPECT_EQ(UserManager::sharedUser()->wxOpen_id(), QStringLiteral("o&1=x"));
    EXPECT_EQ(UserManager::sharedUser()->guid(), QStringLiteral("g-31"));
    EXPECT_EQ(PushClient::shared().alias(), QStringLiteral("31"));
    EXPECT_TRUE(popUp->weixinsq->isUserInteractionEnabled());
}

TEST_F(WeChatSignIn, NewAccountIsCreatedFromTheWeChatUserWithTheWelcome)
{
    // Flag 0 is not treated as an error here: it leads to the choice, and the message that came
    // with it must not reach the screen.
    server.on("GET", weixinPath, FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "not bound"}}));
    server.on("GET", newWeixinPath, FakeReply::json(signedIn("32", QStringLiteral("欢迎 新朋友 光临"))));
    PostedNotifications posts({QStringLiteral("getLottery")});
    openSignInFromTab(3);
    ASSERT_TRUE(view_testing::tap(popUp->weixinsq));
    ASSERT_TRUE(testing_support::waitUntil([this] { return choiceShown(); }));
    EXPECT_FALSE(view_testing::findLabel(QStringLiteral("not bound")));
    EXPECT_EQ(popUp->weixinsq->alpha(), 0);
    view_testing::saveShot(QStringLiteral("signin_wechat_choice"));

    // The options are found by their order among the subviews: index 0 creates an account, index 1
    // opens the binding panel. Reordering them would send these tests down the wrong path.
    ASSERT_TRUE(view_testing::tap(popUp->newAndOld->subviews().value(0)));
    ASSERT_TRUE(signedInTo(3));
    const RecordedRequest created = server.requests(newWeixinPath).value(0);
    checkWeChatUser(created);
    // The login type tells the two follow-up requests apart: "1" when an account is created, "2"
    // when an existing one is bound.
    EXPECT_EQ(field(created, QStringLiteral("login_type")), QStringLiteral("1"));
    EXPECT_EQ(posts.posted, QStringList{QStringLiteral("getLottery")});
    EXPECT_EQ(UserManager::sharedUser()->wxOpen_id(), QStringLiteral("o&1=x"));
    EXPECT_EQ(PushClient::shared().alias(), QStringLiteral("32"));
    ASSERT_TRUE(alertSays(QStringLiteral("欢迎 新朋友 光临")));
    // The blue part is the name between the blanks. In this text 新朋友 starts at index 3 and is
    // three characters long, hence {3, 3}.
    EXPECT_EQ(blueRanges(view_testing::findLabel(QStringLiteral("欢迎 新朋友 光临"))), (QList<TextRange>{{3, 3}}));
    EXPECT_FALSE(popUp->newAndOld->superview());
}

TEST_F(WeChatSignIn, BindingAnExistingAccountSignsInWithoutGetLottery)
{
    // The reply has no message this time, and flag 0 alone must be enough to bring up the choice.
    server.on("GET", weixinPath, FakeReply::json(QJsonObject{{"flag", 0}}));
    server.on("GET", oldWeixinPath, FakeReply::json(signedIn("33")));
    PostedNotifications posts({QStringLiteral("getLottery")});
    openSignInFromTab(1);
    ASSERT_TRUE(view_testing::tap(popUp->weixinsq));
    ASSERT_TRUE(testing_support::waitUntil([this] { return choiceShown(); }));
    ASSERT_TRUE(view_testing::tap(popUp->newAndOld->subviews().value(1)));
    // The pointer is kept across closing and reopening, so the panel must be the same living
    // object both times.
    loginView *binding = popUp->weiXinLogin;
    ASSERT_TRUE(testing_support::waitUntil([&] { return binding->center() == centre(); }));
    EXPECT_EQ(binding->loginLab->text(), QStringLiteral("请绑定您的账号"));
    // The panel is an ordinary login view reused for binding, so its register button has to be
    // hidden.
    EXPECT_TRUE(binding->zhuceButton->isHidden());

    // Closing returns to the choice; the fields are empty each time.
    type(binding->acountField, QStringLiteral("left"));
    ASSERT_TRUE(view_testing::tap(binding->deleteBtn));
    ASSERT_TRUE(testing_support::waitUntil([this] { return choiceShown(); }));
    ASSERT_TRUE(view_testing::tap(popUp->newAndOld->subviews().value(1)));
    ASSERT_TRUE(testing_support::waitUntil([&] { return binding->center() == centre(); }));
    EXPECT_TRUE(binding->acountField->text().isEmpty());

    type(binding->acountField, QStringLiteral("erin001"));
    type(binding->passWordField, QStringLiteral("pa&ss=1"));
    view_testing::saveShot(QStringLiteral("signin_wechat_binding"));
    ASSERT_TRUE(view_testing::tap(binding->loginBtn));
    ASSERT_TRUE(signedInTo(1));
    const RecordedRequest bound = server.requests(oldWeixinPath).value(0);
    checkWeChatUser(bound);
    EXPECT_EQ(field(bound, QStringLiteral("login_type")), QStringLiteral("2"));
    EXPECT_EQ(field(bound, QStringLiteral("user_name")), QStringLiteral("erin001"));
    EXPECT_EQ(field(bound, QStringLiteral("password")), QStringLiteral("pa&ss=1"));
    // Binding differs from the other two ways in: the member is signed in, yet getLottery is not
    // posted.
    EXPECT_TRUE(posts.posted.isEmpty());
    EXPECT_EQ(UserManager::sharedUser()->password(), QStringLiteral("pa&ss=1"));
    EXPECT_EQ(PushClient::shared().alias(), QStringLiteral("33"));
}

TEST_F(SignInTest, WeChatWithoutTheAppFailsQuietlyAndAsksNothing)
{
    openSignInFromTab(2);
    // The click handler is called directly, so the test does not depend on the button being there
    // to tap.
    popUp->weixinLoginClick();
    // The wait precedes the empty check, which could otherwise pass before a request had gone out.
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(popUp->weixinsq->isUserInteractionEnabled());
    EXPECT_TRUE(view_testing::isShown(popUp->logView));
    popUp->deleteBtnClick();
}

TEST_F(SignInTest, WeChatMemberSetsAnAccountOnTheSettingPanel)
{
    const QString path = QStringLiteral("/api/Oauth/ChangeUserInfo");
    server.on("GET", path, FakeReply::json(QJsonObject{{"flag", 1}, {"msg", "设置成功"}}));
    // Stands for a member who came in through WeChat: a guid and an open id are known, but no
    // account name has been set.
    UserManager::sharedUser()->setGuid(QStringLiteral("g-40"));
    UserManager::sharedUser()->setWxOpen_id(QStringLiteral("kept-open-id"));
    // Starts away from zero so that the later check for 0 proves the successful setting reset it.
    appState->state = 1;
    popUp->tanchuNewUserReg();
    registerView *panel = popUp->weiXinregView;
    // The panel is placed on the key window itself, not inside the pop-up.
    ASSERT_EQ(panel->superview(), Window::key());
    EXPECT_EQ(panel->titeLab->text(), QStringLiteral("设置您的账号"));
    EXPECT_TRUE(popUp->weixinsq->isHidden());

    type(panel->acountField, QStringLiteral("frank01"));
    type(panel->passField, QStringLiteral("frank02"));
    view_testing::saveShot(QStringLiteral("signin_wechat_account_setting"));
    // The first tap comes with the confirmation still empty and must be refused with a text on the
    // panel; the second, after the field is filled, sends the request.
    ASSERT_TRUE(view_testing::tap(panel->trueRegisterBtn));
    EXPECT_EQ(panel->souceLable->text(), QStringLiteral("请确认密码"));
    type(panel->pass2Field, QStringLiteral("frank02"));
    // A tap beside the panel puts the keyboard away.
    view_testing::tapAt(QPointF(10, 10));
    EXPECT_FALSE(panel->pass2Field->isFirstResponder());
    ASSERT_TRUE(view_testing::tap(panel->trueRegisterBtn));
    ASSERT_TRUE(alertSays(QStringLiteral("设置成功")));
    const RecordedRequest setting = server.requests(path).value(0);
    EXPECT_EQ(field(setting, QStringLiteral("pid")), QStringLiteral("0"));
    EXPECT_EQ(field(setting, QStringLiteral("guid")), QStringLiteral("g-40"));
    EXPECT_EQ(field(setting, QStringLiteral("user_name")), QStringLiteral("frank01"));
    EXPECT_EQ(appState->state, 0);
    EXPECT_EQ(UserManager::sharedUser()->user_name(), QStringLiteral("frank01"));
    // Setting an account name must add to the stored user without wiping the WeChat id it already
    // had.
    EXPECT_EQ(UserManager::sharedUser()->wxOpen_id(), QStringLiteral("kept-open-id"));
    // The panel leaves the screen only after the success alert is confirmed, so the alert has to
    // be answered before waiting for it.
    CustomAlertView::sharedAlert()->DetermineTishi();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !panel->superview(); }));
}
