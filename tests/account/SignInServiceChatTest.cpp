// Signing in, whichever way, ends the service desk's guest: the guest's
// chat stays the guest's, and the next service chat is the member's.
#include "Common/LCPanNavigationController.h"
#include "account/loginView.h"
#include "account/registerView.h"
#include "customer_service/HDMessageViewController.h"
#include "customer_service/KeFuEntry.h"
#include "platform/core/UserDefaults.h"
#include "platform/outside/CustomerServiceClient.h"
#include "tests/Common/PanBackWindow.h"
#include "tests/account/SignInFixture.h"
#include "tests/fixtures/desk/ServiceDesk.h"
#include "tests/fixtures/desk/ServiceDeskReplies.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QPointer>

#include <algorithm>
#include <ostream>

using testing_support::waitUntil;

namespace {

const QString memberLogInPath = QStringLiteral("/Api/User/login");

// The operator's answer to a successful sign-in. Its user_name is the given member, the same name
// the service chat must later run under.
QJsonObject signedInAs(const QString &member)
{
    return {{"flag", 1},
            {"msg", "ok"},
            {"result", QJsonObject{{"memberid", "61"}, {"guid", "g-61"}, {"user_name", member}}}};
}

// Adds a chat server and a service desk to the sign-in fixture. The ways of signing in are public
// because the table of cases, outside the class, takes their addresses. They share one signature
// so that a single test body can call any of them, and they return void because GoogleTest's
// ASSERT macros demand it.
class SignInServiceChat : public SignInTest {
public:
    // One way of signing in, as `member`.
    using Way = void (SignInServiceChat::*)(const QString &member);

    // The ways, for the table of cases.
    void logInForm(const QString &member);
    void registration(const QString &member);
    void weChat(const QString &member);
    void weChatNewAccount(const QString &member);
    void weChatBinding(const QString &member);
    void accountSetting(const QString &member);

protected:
    // GoogleTest calls this once for each suite built on the fixture, so the chat server is shared
    // by the cases of a suite and not started for each one. If it did not start, the client stays
    // uninitialised and SetUp fails with the server's log.
    static void SetUpTestSuite()
    {
        chatServer = new ProsodyFixture(QStringLiteral("10.0.0.8"));
        if (chatServer->isRunning())
            CustomerServiceClient::shared().initializeSDK(ServiceDesk::clientOptions(*chatServer));
    }
    static void TearDownTestSuite()
    {
        delete chatServer;
        chatServer = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(chatServer->isRunning()) << qPrintable(chatServer->log());
        SignInTest::SetUp();
        // The base SetUp comes first, since the settings and replies below are added to the state
        // and the server it provides.
        appState->hxisenable = QStringLiteral("1");
        service_desk_replies::serve(server, chatServer->adminPort());
        desk().setWelcome(QStringLiteral(""));
        // Points the service desk's address at the local chat server. TearDown removes the
        // variable so that other suites do not inherit it.
        qputenv("TAVORAN_customerServiceApiBase",
                QStringLiteral("http://127.0.0.1:%1").arg(chatServer->adminPort()).toUtf8());
    }
    void TearDown() override
    {
        // QPointer turns null when its object is destroyed, so this list tells when the popped
        // screens are really gone. With nothing popped it is empty and the wait ends at once.
        QList<QPointer<ViewController>> popped;
        for (ViewController *screen : common_testing::rootNavigation()->popToRootViewController(false))
            popped << screen;
        EXPECT_TRUE(waitUntil([&] { return std::all_of(popped.begin(), popped.end(), [](auto &p) { return !p; }); }));
        // The client is shared by the whole process. It is logged out only after the chat screens
        // are gone, so none of them is still using it.
        CustomerServiceClient::shared().logout(true);
        desk().setWelcome(QString());
        qunsetenv("TAVORAN_customerServiceApiBase");
        SignInTest::TearDown();
        // The store is emptied before the user manager is reset, because a new manager restores
        // its member from what is stored.
        testing_support::clearStoredState();
        UserManager::resetForTesting();
    }

    void authoriseWeChat(const QJsonObject &reply);
    // 0 a new account, 1 binding one.
    void weChatChoice(int choice);

    // Each call makes a new handle from the admin port. What setWelcome changes has to live on the
    // server, not in this object.
    static ServiceDesk desk() { return ServiceDesk(chatServer->adminPort()); }
    // Six to twelve letters and digits, as an account name must be.
    static QString uniqueMember()
    {
        // The counter separates the cases of one run, the process id separates runs. Count 1 in
        // process 1234567 gives "mem1p34567", ten characters. The remainder keeps at most five
        // digits, so the name stays within twelve up to count 999.
        static int count = 0;
        return QStringLiteral("mem%1p%2").arg(++count).arg(QCoreApplication::applicationPid() % 100000);
    }

    // Runs a service button's entry; the client chat it opens.
    HDMessageViewController *openServiceChat(const KeFuEntry::Policy &policy)
    {
        // Gives null if no chat comes up in time, which callers must check. A chat already on top
        // would be taken for the new one, so callers go back to the root screen before opening
        // another.
        LCPanNavigationController *navigation = common_testing::rootNavigation();
        KeFuEntry::open(policy, {navigation, host, nullptr, nullptr, {}});
        HDMessageViewController *chat = nullptr;
        waitUntil([&] { return (chat = qobject_cast<HDMessageViewController *>(navigation->topViewController())); });
        return chat;
    }
    // Sends `text` from the chat and waits until the desk has it; who sent it.
    // The desk keeps what earlier cases wrote: only what comes after counts.
    static QString writeToTheDesk(HDMessageViewController *chat, const QString &text)
    {
        // The cases send the same sentences, so an old message could match. If the desk already
        // holds 3 messages, the search starts at index 3.
        const qsizetype before = desk().received().size();
        chat->sendTextMessage(text);
        QString from;
        waitUntil([&] {
            const QJsonArray written = desk().received();
            for (qsizetype i = before; i < written.size() && from.isEmpty(); ++i)
                if (written.at(i).toObject().value("body").toString() == text)
                    from = written.at(i).toObject().value("from").toString();
            return !from.isEmpty();
        });
        // Still empty when the wait ran out, so a caller's comparison with a user name fails.
        return from;
    }
    static QStringList texts(HDMessageViewController *chat)
    {
        QStringList out;
        for (const CustomerServiceClient::Message &message : chat->messsagesSource())
            out.append(message.body.text);
        return out;
    }

    static ProsodyFixture *chatServer;
};
ProsodyFixture *SignInServiceChat::chatServer = nullptr;

// Signs in with the ordinary form from tab 2 and returns once that tab has been reached.
void SignInServiceChat::logInForm(const QString &member)
{
    server.on("POST", memberLogInPath, FakeReply::json(signedInAs(member)));
    openSignInFromTab(2);
    type(popUp->logView->acountField, member);
    type(popUp->logView->passWordField, QStringLiteral("secret1"));
    ASSERT_TRUE(view_testing::tap(popUp->logView->loginBtn));
    ASSERT_TRUE(signedInTo(2));
}

// Needs two replies: the registration answers with a message alone, and the log-in that follows it
// brings the member's record. The password differs from the account name because the form refuses
// equal ones.
void SignInServiceChat::registration(const QString &member)
{
    server.on("GET", QStringLiteral("/Api/User/Register"), FakeReply::json(QJsonObject{{"flag", 1}, {"msg", "欢迎加入"}}));
    server.on("POST", memberLogInPath, FakeReply::json(signedInAs(member)));
    openSignInFromTab(3);
    ASSERT_TRUE(view_testing::tap(popUp->logView->zhuceButton));
    registerView *panel = popUp->regView;
    ASSERT_TRUE(waitUntil([&] { return panel->center() == centre() + QPointF(4, 0); }));
    type(panel->acountField, member);
    type(panel->passField, QStringLiteral("secret2"));
    type(panel->pass2Field, QStringLiteral("secret2"));
    ASSERT_TRUE(view_testing::tap(panel->trueRegisterBtn));
    ASSERT_TRUE(signedInTo(3));
}

// WeChat authorises the app; the operator knows the WeChat user as `member`, or not at all.
void SignInServiceChat::authoriseWeChat(const QJsonObject &reply)
{
    // Static because the sharing client is handed a bare pointer, which must stay valid after this
    // function returns.
    static AuthorisingWeChat authorising;
    SharingClient::shared().setAuthorization(&authorising);
    server.on("GET", QStringLiteral("/api/Oauth/WeixinLogin"), FakeReply::json(reply));
    openSignInFromTab(2);
    ASSERT_TRUE(view_testing::tap(popUp->weixinsq));
}

void SignInServiceChat::weChat(const QString &member)
{
    authoriseWeChat(signedInAs(member));
    ASSERT_TRUE(signedInTo(2));
}

// An unknown WeChat user picks a new account or binds one: the account choice.
void SignInServiceChat::weChatChoice(int choice)
{
    // Flag 0 without a result stands for a WeChat user the operator does not know, which brings up
    // the account choice instead of signing in.
    authoriseWeChat(QJsonObject{{"flag", 0}});
    ASSERT_TRUE(waitUntil([&] { return popUp->newAndOld->center() == centre(); }));
    // The buttons are picked by their position among the subviews, so the choice depends on the
    // order in which they were added. An index past the end yields null, not a crash.
    ASSERT_TRUE(view_testing::tap(popUp->newAndOld->subviews().value(choice)));
}

void SignInServiceChat::weChatNewAccount(const QString &member)
{
    server.on("GET", QStringLiteral("/api/Oauth/NewWeixinLogin"), FakeReply::json(signedInAs(member)));
    weChatChoice(0);
    ASSERT_TRUE(signedInTo(2));
}

// Binding goes on to a second log-in panel, with its own fields and its own request. The existing
// account's name is typed there after the panel has come to rest.
void SignInServiceChat::weChatBinding(const QString &member)
{
    server.on("GET", QStringLiteral("/api/Oauth/OldUserLogin"), FakeReply::json(signedInAs(member)));
    weChatChoice(1);
    loginView *binding = popUp->weiXinLogin;
    ASSERT_TRUE(waitUntil([&] { return binding->center() == centre(); }));
    type(binding->acountField, member);
    type(binding->passWordField, QStringLiteral("secret4"));
    ASSERT_TRUE(view_testing::tap(binding->loginBtn));
    ASSERT_TRUE(signedInTo(2));
}

// A WeChat member names an account of their own.
void SignInServiceChat::accountSetting(const QString &member)
{
    // This reply names no member, unlike those of the other ways. The name the next chat runs
    // under has to come from the account field.
    server.on("GET", QStringLiteral("/api/Oauth/ChangeUserInfo"), FakeReply::json(QJsonObject{{"flag", 1}, {"msg", "设置成功"}}));
    // The panel is opened directly, without the log-in panel or a tab, so the success alert marks
    // the end and not a tab.
    popUp->tanchuNewUserReg();
    registerView *panel = popUp->weiXinregView;
    type(panel->acountField, member);
    type(panel->passField, QStringLiteral("secret3"));
    type(panel->pass2Field, QStringLiteral("secret3"));
    ASSERT_TRUE(view_testing::tap(panel->trueRegisterBtn));
    ASSERT_TRUE(alertSays(QStringLiteral("设置成功")));
}

struct SignInWay {
    const char *name;
    SignInServiceChat::Way signIn;
    // A WeChat member without an account name: the guest is theirs until they set one.
    bool weChatMemberBefore = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SignInWay. Without it a failing case would be printed as raw bytes.
void PrintTo(const SignInWay &way, std::ostream *out) { *out << way.name; }

// A suite of its own, so that plain tests can still use SignInServiceChat without a parameter.
class SignInEndsTheGuest : public SignInServiceChat, public ::testing::WithParamInterface<SignInWay> {};

}  // namespace

TEST_P(SignInEndsTheGuest, TheNextServiceChatIsTheMembers)
{
    const SignInWay &way = GetParam();
    CustomerServiceClient &client = CustomerServiceClient::shared();
    // Set before the guest's chat is opened, so that the chat starts with a WeChat member already
    // present, as it would before an account is named.
    if (way.weChatMemberBefore) {
        UserManager::sharedUser()->setGuid(QStringLiteral("g-60"));
        appState->state = 1;
    }
    // The registration panel's button takes the guest even for a member.
    HDMessageViewController *guestChat = openServiceChat(way.weChatMemberBefore ? KeFuEntry::Policy::registration()
                                                                               : KeFuEntry::Policy::homeScreen());
    ASSERT_NE(guestChat, nullptr);
    // The guest's name is the one kept under randomHuanXinUser. Checking it here proves that the
    // first chat really is a guest's.
    const QString guest = client.currentUsername();
    ASSERT_EQ(guest, UserDefaults::standard().stringForKey(QStringLiteral("randomHuanXinUser")));
    // Leaves a message in the guest's conversation; without it the last check could not tell a
    // carried-over chat from a new one.
    ASSERT_EQ(writeToTheDesk(guestChat, QStringLiteral("游客的问题")), guest);
    common_testing::rootNavigation()->popToRootViewController(false);

    const QString member = uniqueMember();
    (this->*way.signIn)(member);
    // The log-out finishes some time after the sign-in. A chat opened earlier could still run on
    // the guest's log-in.
    ASSERT_TRUE(waitUntil([&] { return !client.isLoggedInBefore(); })) << "the guest's log-in ends";

    HDMessageViewController *memberChat = openServiceChat(KeFuEntry::Policy::homeScreen());
    ASSERT_NE(memberChat, nullptr);
    EXPECT_EQ(client.currentUsername(), member);
    EXPECT_EQ(writeToTheDesk(memberChat, QStringLiteral("会员的问题")), member);
    // The list must equal exactly one message. A guest's message in it would keep the two unequal
    // until the wait runs out, and the texts found are then printed.
    EXPECT_TRUE(waitUntil([&] { return texts(memberChat) == QStringList{QStringLiteral("会员的问题")}; }))
        << "none of the guest's messages: " << qPrintable(texts(memberChat).join(' '));
}

// The last argument builds each case's name, as in
// EachWay/SignInEndsTheGuest.TheNextServiceChatIsTheMembers/LogInForm. GoogleTest requires these
// names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    EachWay, SignInEndsTheGuest,
    ::testing::Values(SignInWay{"LogInForm", &SignInServiceChat::logInForm},
                      SignInWay{"Registration", &SignInServiceChat::registration},
                      SignInWay{"WeChat", &SignInServiceChat::weChat},
                      SignInWay{"WeChatNewAccount", &SignInServiceChat::weChatNewAccount},
                      SignInWay{"WeChatBinding", &SignInServiceChat::weChatBinding},
                      SignInWay{"AccountSetting", &SignInServiceChat::accountSetting, true}),
    [](const ::testing::TestParamInfo<SignInWay> &info) { return std::string(info.param.name); });

// Signing out ends the member's service desk log-in: the next service chat is a guest's.
TEST_F(SignInServiceChat, SignOutEndsTheMembersServiceChat)
{
    CustomerServiceClient &client = CustomerServiceClient::shared();
    const QString member = uniqueMember();
    // Serves as preparation here: the member's chat has to be open and checked before signing out
    // can end it.
    logInForm(member);
    HDMessageViewController *memberChat = openServiceChat(KeFuEntry::Policy::homeScreen());
    ASSERT_NE(memberChat, nullptr);
    ASSERT_EQ(client.currentUsername(), member);
    common_testing::rootNavigation()->popToRootViewController(false);

    Common::loginQuit();
    ASSERT_TRUE(waitUntil([&] { return !client.isLoggedInBefore(); })) << "the member's log-in ends";
    HDMessageViewController *guestChat = openServiceChat(KeFuEntry::Policy::homeScreen());
    ASSERT_NE(guestChat, nullptr);
    // After signing out the client falls back to the stored guest name, not to the member's.
    EXPECT_EQ(client.currentUsername(), UserDefaults::standard().stringForKey(QStringLiteral("randomHuanXinUser")));
    EXPECT_NE(client.currentUsername(), member);
}
