// The entry flow's client path against the chat server's service desk:
// each account step ends on the client chat, a registration reply of any
// flag still leads to the log-in, the flag waits for that log-in, and a
// member's room chat account of the same name stands in no host's way.
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/UserManager.h"
#include "customer_service/HDMessageViewController.h"
#include "customer_service/KeFuEntry.h"
#include "platform/core/UserDefaults.h"
#include "platform/outside/CustomerServiceClient.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/NavigationController.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/fixtures/desk/ServiceDesk.h"
#include "tests/fixtures/desk/ServiceDeskReplies.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonObject>
#include <QRegularExpression>

using testing_support::waitUntil;

namespace {

const QString deskRegistrationPath = QStringLiteral("/api/user/HuanXinRegister");

class KeFuEntryDeskTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new ProsodyFixture(QStringLiteral("10.0.0.8"));
        // Without a server there is nothing to point the client at; the assertion in SetUp then
        // reports the failure along with the server's log.
        if (!server->isRunning())
            return;
        // The client is a singleton set up once for the suite, so a log-in would carry over into
        // the next case if TearDown did not log out.
        CustomerServiceClient::shared().initializeSDK(ServiceDesk::clientOptions(*server));
    }
    static void TearDownTestSuite() { delete server; }

    void SetUp() override
    {
        ASSERT_TRUE(server->isRunning()) << qPrintable(server->log());
        Animation::setInstant(true);
        ASSERT_TRUE(api.listen());
        api.useAsServer();
        navigation = view_testing::showNavigationRoot();
        control = new Button(QRectF(0, 0, 40, 40), navigation->topViewController()->view());
        // With the switch at 1 the entry flow takes the customer-service client's path; at 0 it
        // would open the transport chat instead.
        AppState::shared()->hxisenable = QStringLiteral("1");
    }
    void TearDown() override
    {
        CustomerServiceClient::shared().logout(true);
        AppState::shared()->resetForTesting();
        testing_support::clearStoredState();
        UserManager::resetForTesting();
        Animation::setInstant(false);
    }

    // The operator makes the member's desk account and answers with `flag`.
    void answerRegistration(int flag)
    {
        api.on("POST", deskRegistrationPath, [flag](const RecordedRequest &request) {
            // The body is a single form field, so the text after the equals sign is the name:
            // username=Member1x42 gives member1x42. The account and its password are both made
            // from the lower-case form.
            const QString name = QString::fromUtf8(request.body).section(QLatin1Char('='), 1).toLower();
            // Made before the reply is returned, so the account exists by the time the flow goes
            // on to log in.
            ServiceDesk(server->adminPort()).addAccount(name, Common::memberServicePassword(name));
            return FakeReply::json(QJsonObject{{QStringLiteral("flag"), flag}});
        });
    }
    static QString signIn()
    {
        static int count = 0;
        // The counter separates members within a run and the process id separates runs, as in
        // Member1x4242. The capital letter shows where the flow lower-cases the name and where it
        // sends it as stored.
        const QString user = QStringLiteral("Member%1x%2").arg(++count).arg(QCoreApplication::applicationPid());
        UserManager::sharedUser()->setGuid(QStringLiteral("g"));
        UserManager::sharedUser()->setUser_name(user);
        return user;
    }
    // Runs a host's flow; the client chat it ends on, or null.
    HDMessageViewController *openClientChat(const KeFuEntry::Policy &policy)
    {
        KeFuEntry::open(policy, {navigation, navigation->topViewController(), control, nullptr, {}});
        HDMessageViewController *chat = nullptr;
        // Looked up again at each poll, since the top screen changes while the flow runs. The chat
        // must be with the service account and the control given back, so that the next step does
        // not start inside a run still going on.
        waitUntil([&] {
            chat = qobject_cast<HDMessageViewController *>(navigation->topViewController());
            return chat && chat->conversationChatter() == ServiceDesk::serviceAccount && control->isUserInteractionEnabled();
        }, 20000);
        return chat;
    }
    // Runs the home screen's flow and waits for the client chat.
    bool opensClientChat()
    {
        const bool opened = openClientChat(KeFuEntry::Policy::homeScreen()) != nullptr;
        // Back to the root, so the next call has to open a chat again and cannot find the old one
        // on top. The popped chat may be gone by then, hence a bool as the result.
        navigation->popToRootViewController(false);
        return opened;
    }

    static ProsodyFixture *server;
    FakeOperator api;
    NavigationController *navigation = nullptr;
    Button *control = nullptr;
};
ProsodyFixture *KeFuEntryDeskTest::server = nullptr;

}  // namespace

// Opens the chat three times: first with registration and log-in, then while still logged in, then
// after a log-out. The request count, still 1 at the end, shows that only the first run
// registered.
TEST_F(KeFuEntryDeskTest, AMemberIsRegisteredOnceWhateverTheReplysFlagAndLoggedIn)
{
    const QString user = signIn();
    answerRegistration(0);
    ASSERT_TRUE(opensClientChat());
    ASSERT_EQ(api.requests(deskRegistrationPath).size(), 1);
    EXPECT_EQ(api.requests(deskRegistrationPath).first().body, "username=" + user.toUtf8()) << "sent as stored";
    // The reply's flag was 0, yet the member is marked as registered: the mark follows from the
    // log-in and not from the reply.
    EXPECT_EQ(UserManager::sharedUser()->IsHxRegister(), QStringLiteral("1")) << "once the log-in succeeded";
    // The client holds the lower-case name, although the registration sent it with its capital.
    EXPECT_EQ(CustomerServiceClient::shared().currentUsername(), user.toLower());

    // The log-in in force: the chat opens at once, nothing is asked again.
    ASSERT_TRUE(opensClientChat());
    // Ends the client's session but leaves the member's registered mark alone, so the next opening
    // skips the registration.
    CustomerServiceClient::shared().logout(true);
    // Registered: the log-in alone.
    ASSERT_TRUE(opensClientChat());
    EXPECT_EQ(api.requests(deskRegistrationPath).size(), 1);
}

TEST_F(KeFuEntryDeskTest, AGuestNameIsMadeOnceAndKept)
{
    // Nobody is signed in, so the flow has to make up a name of its own.
    ASSERT_TRUE(opensClientChat());
    const QString guest = UserDefaults::standard().stringForKey(QStringLiteral("randomHuanXinUser"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}$")).match(guest).hasMatch()) << qPrintable(guest);
    EXPECT_EQ(CustomerServiceClient::shared().currentUsername(), guest);
    // A guest's account is made through the client, without asking the operator.
    EXPECT_TRUE(api.requests(deskRegistrationPath).isEmpty());

    // After the log-out the flow must log in again, and has to do so with the stored name; a fresh
    // one would differ from the guest read above.
    CustomerServiceClient::shared().logout(true);
    ASSERT_TRUE(opensClientChat());
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("randomHuanXinUser")), guest);
    EXPECT_EQ(CustomerServiceClient::shared().currentUsername(), guest);
}

TEST_F(KeFuEntryDeskTest, AMemberWithARoomChatAccountReachesTheClientChatFromEveryHost)
{
    struct Case {
        const char *host;
        KeFuEntry::Policy policy;
    };
    const Case cases[] = {
        {"floating button", KeFuEntry::Policy::floatingButton()}, {"home screen", KeFuEntry::Policy::homeScreen()},
        {"recharge hub", KeFuEntry::Policy::recharge()},          {"room", KeFuEntry::Policy::chatRoom()},
        {"rebates", KeFuEntry::Policy::rebates()},                {"registration panel", KeFuEntry::Policy::registration()},
    };
    service_desk_replies::serve(api, server->adminPort());
    // The address depends on the port this server got, so it is set at run time, and unset after
    // the loop to keep it from later cases.
    qputenv("TAVORAN_customerServiceApiBase", QStringLiteral("http://127.0.0.1:%1").arg(server->adminPort()).toUtf8());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.host);
        // A new name for each host, because the accounts of earlier turns stay on the shared
        // server.
        const QString user = signIn();
        // A signed-in member's room chat account, of the same name as the service account.
        ASSERT_TRUE(server->addAccount(user.toLower(), QStringLiteral("123456")));
        HDMessageViewController *chat = openClientChat(c.policy);
        ASSERT_NE(chat, nullptr) << "the client chat opens";
        // The welcome comes after the chat has opened, so it is waited for; the assertion also
        // protects first() below from an empty list.
        ASSERT_TRUE(waitUntil([chat] { return !chat->messsagesSource().isEmpty(); })) << "the desk's welcome";
        EXPECT_EQ(chat->messsagesSource().first().from, QStringLiteral("在线客服"));
        navigation->popToRootViewController(false);
        CustomerServiceClient::shared().logout(true);
        // Puts the next host back to an unregistered member, so each one goes through every
        // account step. AppState is not reset, so the switch from SetUp stays at 1.
        testing_support::clearStoredState();
        UserManager::resetForTesting();
    }
    qunsetenv("TAVORAN_customerServiceApiBase");
}
