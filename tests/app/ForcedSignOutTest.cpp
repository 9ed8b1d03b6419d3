/*
 * Drives the app against a scripted HTTP server and checks that a reply which ends the session
 * signs the member out, closes the chat stream and leaves a new tab bar as the only screen. The
 * fixture's helper builds the state to be torn down: a guid and member id, a selected tab, a
 * pushed screen and a connected chat socket. The first test requests a reply with a negative flag,
 * taps the notice or alert it brings and waits for the old tab bar to die before looking at the
 * new root. The second calls up the notice directly, without a reply or a chat.
 */
#include "Common/AFHttpRequestManager.h"
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/GetIPUtil.h"
#include "Common/LCPanNavigationController.h"
#include "Common/UserManager.h"
#include "app/AppDelegate.h"
#include "app/CustomTabBarViewController.h"
#include "Common/XMPPManager.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/app/AppTestServer.h"
#include "tests/support/TestSupport.h"
#include "ui/CTTextDisplayView.h"
#include "ui/CustomAlertView.h"
#include "ui/Dropped.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// A signed-in member on tab 3 with a screen pushed over the tab bar and a
// chat connection open to a server that only listens.
class ForcedSignOut : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_testing::launchApp();
        AppState::shared()->netVersion = 0;
        // Without a port argument the system picks a free one, so the number is known, and can be
        // exported, only after listening has begun.
        ASSERT_TRUE(chatServer.listen(QHostAddress::LocalHost));
        qputenv("TAVORAN_CHAT_PORT", QByteArray::number(chatServer.serverPort()));
        // The test's socket never answers the login. Thirty seconds keep the connect timeout from
        // closing the stream before the sign-out does, which the chat check could not tell apart.
        XMPPManager::sharedManager()->setConnectTimeoutMs(30000);
    }
    void TearDown() override
    {
        app_testing::settle();
        XMPPManager::sharedManager()->disconnect();
        qunsetenv("TAVORAN_CHAT_PORT");
        UserManager::sharedUser()->setGuid({});
        UserManager::sharedUser()->setMemberid({});
        AppState::shared()->state = 0;
        // Rebuilt last, once guid, member id and state are cleared, so that the new root is a
        // signed-out one.
        app_testing::rebuildRoot();
    }

    void signInOnTab3WithTheChatOpen()
    {
        UserManager::sharedUser()->setGuid(QStringLiteral("g-9"));
        UserManager::sharedUser()->setMemberid(QStringLiteral("9"));
        // Starts at 0, so the 10 expected after the sign-out must have been set by it.
        AppState::shared()->state = 0;
        AppDelegate::shared()->goMainTabbarVC();
        AppDelegate::shared()->customTabBar()->setSelectedIndex(3);
        app_testing::rootNavigation()->pushViewController(new ViewController, false);
        XMPPManager::sharedManager()->loginWithUserName(QStringLiteral("9"), QStringLiteral("pw"), QStringLiteral("room1"),
                                                        nullptr, {});
        ASSERT_TRUE(chatServer.waitForNewConnection(5000));
        chatConnection = chatServer.nextPendingConnection();
        ASSERT_TRUE(chatConnection);
    }

    QTcpServer chatServer;
    // The socket is a child of chatServer. The guarded pointer turns null when the socket is
    // deleted, and each sign-in stores a new one.
    QPointer<QTcpSocket> chatConnection;
};

}  // namespace

TEST_F(ForcedSignOut, EveryForcedSignOutClosesTheChatAndRebuildsTheRootOnTheHomeTab)
{
    // Flag -2 brings the dropped notice, -3 an alert with a fixed text and -4 an alert with the
    // reply's own msg. Each goes through GET and POST, and one -3 is sent as a string to show that
    // the flag's JSON type does not matter.
    const struct {
        const char *method;
        QJsonObject reply;
        bool droppedNotice;  // else an alert with this text
        const char *text;
    } cases[] = {
        {"GET", {{"flag", -2}}, true, ""},
        {"POST", {{"flag", -2}}, true, ""},
        {"GET", {{"flag", -3}}, false, "您的账号已被封禁"},
        {"POST", {{"flag", "-3"}}, false, "您的账号已被封禁"},
        {"GET", {{"flag", -4}, {"msg", "请重新登录"}}, false, "请重新登录"},
        {"POST", {{"flag", -4}, {"msg", "再见"}}, false, "再见"},
    };
    FakeOperator &server = app_testing::server();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.text);
        // The sign-in builds a root whose home screen sends requests of its own, so their answers
        // have to be scripted first.
        app_testing::answerHomeScreenChecks();
        signInOnTab3WithTheChatOpen();
        // Turns null when the old tab bar is destroyed, which proves more than a changed root:
        // nothing has kept the old one alive.
        QPointer<CustomTabBarViewController> oldTabBar = AppDelegate::shared()->customTabBar();
        server.on(c.method, "/api/out", FakeReply::json(c.reply));
        AFHttpRequestManager client;
        const QString url = GetIPUtil::getIP() + QStringLiteral("/api/out");
        if (QByteArray(c.method) == "GET")
            client.httpGetManager(url, {}, &client, {}, {});
        else
            client.httpPostManager(url, {}, &client, {}, {});

        CustomAlertView *alert = CustomAlertView::sharedAlert();
        if (c.droppedNotice) {
            ASSERT_TRUE(testing_support::waitUntil([&] { return alert->dro() != nullptr; }));
            ASSERT_TRUE(view_testing::tap(alert->dro()->knowButton));
        } else {
            ASSERT_TRUE(testing_support::waitUntil(
                [&] { return view_testing::findLabel(QString::fromUtf8(c.text)) != nullptr; }));
            ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("确定"))));
        }

        ASSERT_TRUE(testing_support::waitUntil([&] { return !oldTabBar; }));
        CustomTabBarViewController *tabBar = AppDelegate::shared()->customTabBar();
        ASSERT_TRUE(tabBar);
        EXPECT_EQ(tabBar->selectedIndex(), 0);
        // The tab bar stands alone in the stack, so the screen pushed at sign-in went with the old
        // root.
        EXPECT_EQ(app_testing::rootNavigation()->viewControllers(), QList<ViewController *>{tabBar});
        EXPECT_FALSE(Common::userIsLogin());
        EXPECT_EQ(AppState::shared()->state, 10);
        // Gathered over all the polls, because the closing tag may arrive split between two reads.
        QByteArray chatReceived;
        // A stream still opening is cut off; one that was open says goodbye.
        EXPECT_TRUE(testing_support::waitUntil([&] {
            chatReceived += chatConnection->readAll();
            return chatReceived.contains("</stream:stream>") || chatConnection->state() == QAbstractSocket::UnconnectedState;
        })) << "the chat stream is closed";
        delete chatConnection;
    }
}

TEST_F(ForcedSignOut, SigningOutFromTheNoticeClosesTheNicknameCard)
{
    UserManager::sharedUser()->setGuid(QStringLiteral("g-3"));
    CustomAlertView *alert = CustomAlertView::sharedAlert();
    // Collects what the nickname card hands back. It must stay empty, since closing the card by
    // signing out is not an entered nickname.
    QStringList ran;
    alert->gegnxinNicknameWith({}, [&](const QString &text) { ran << text; });
    ASSERT_TRUE(alert->nickView());
    alert->droppedNotice();
    // The second call comes while the first notice is up; the notice must still hold one rich text
    // copy, not two.
    alert->droppedNotice();
    ASSERT_TRUE(alert->dro());
    // The notice's message shows as rich text over its label.
    const auto copies = alert->dro()->findChildren<CTTextDisplayView *>();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(copies.first()->text(), alert->dro()->tishi1->text());
    EXPECT_EQ(copies.first()->frame().topLeft(), alert->dro()->tishi1->frame().topLeft());
    ASSERT_TRUE(view_testing::tap(alert->dro()->knowButton));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !alert->nickView() && !alert->dro(); }));
    EXPECT_FALSE(alert->tishiBottonView());
    EXPECT_TRUE(UserManager::sharedUser()->guid().isEmpty());
    EXPECT_TRUE(ran.isEmpty());
}
