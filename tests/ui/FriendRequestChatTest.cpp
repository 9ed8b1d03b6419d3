// Friend requests as they come over the chat connection, answered on the alert.
#include "ui/FriendRequestPopUp.h"

#include "Common/AppHooks.h"
#include "Common/AppState.h"
#include "Common/XMPPManager.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/SystemAlert.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/Common/ChatLogIn.h"
#include "tests/fixtures/prosody/PeerClient.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using testing_support::waitUntil;

namespace {

// The alerts on screen that no press has closed yet.
QList<SystemAlert *> openAlerts()
{
    QList<SystemAlert *> found;
    for (View *view : view_testing::findViews([](View *v) { return qobject_cast<SystemAlert *>(v) && v->alpha() > 0; }))
        found.append(static_cast<SystemAlert *>(view));
    return found;
}

bool got(const PeerClient &peer, const QString &presenceType)
{
    return std::any_of(peer.received.cbegin(), peer.received.cend(), [&](const XmlElement &s) {
        return s.name() == QLatin1String("presence") && s.attribute(QStringLiteral("type")) == presenceType;
    });
}

// The member signed in on a chat server of the case's own, its friend
// requests asked on the alert.
class FriendRequestChatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning()) << qPrintable(server.log());
        server.useAsChatServer();
        AppState::shared()->IP = server.host();
        Animation::setInstant(true);
        Window::key()->show();
        installFriendRequestPopUp();
        ASSERT_TRUE(server.addAccount(QStringLiteral("member"), QStringLiteral("pw")));
        ASSERT_EQ(chat_testing::logIn(QStringLiteral("member"), QStringLiteral("pw"), QStringLiteral("12")),
                  QStringLiteral("连接成功"));
    }
    void TearDown() override
    {
        XMPPManager::sharedManager()->disconnect();
        ASSERT_TRUE(testing_support::waitForQueuedWork());
        AppHooks::installed() = {};
        Animation::setInstant(false);
    }

    ProsodyFixture server{XMPPManager::chatDomain()};
};

}  // namespace

// Five accounts ask while the member sits in a room: one alert at a time, each
// naming the account that its answer goes to.
TEST_F(FriendRequestChatTest, FiveAccountsAskOneAlertAtATimeEachNamingItsAccount)
{
    std::vector<std::unique_ptr<PeerClient>> askers;
    for (int i = 1; i <= 5; ++i) {
        const QString name = QStringLiteral("asker%1").arg(i);
        ASSERT_TRUE(server.addAccount(name, QStringLiteral("pw")));
        askers.push_back(std::make_unique<PeerClient>(server, name, QStringLiteral("web")));
        askers.back()->askToBeFriends(QStringLiteral("member"));
    }

    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(waitUntil([] { return openAlerts().size() == 1; }));
        SystemAlert *alert = openAlerts().first();
        EXPECT_EQ(alert->title(), QStringLiteral("提示"));
        EXPECT_EQ(alert->message(), QStringLiteral("收到好友请求：asker%1@127.0.0.1").arg(i));
        const bool accepted = i % 2 == 1;
        ASSERT_TRUE(view_testing::tap(alert->buttons().at(accepted ? 1 : 0)));
        PeerClient &asker = *askers.at(i - 1);
        ASSERT_TRUE(waitUntil([&] { return got(asker, accepted ? QStringLiteral("subscribed") : QStringLiteral("unsubscribed")); }));
    }
    EXPECT_TRUE(openAlerts().isEmpty());
    for (int i = 2; i <= 5; ++i)
        EXPECT_EQ(got(*askers.at(i - 1), QStringLiteral("subscribed")), i % 2 == 1) << i;
}

// A request that writes another account's address under a namespace names
// its real sender, and the answer goes to it.
TEST_F(FriendRequestChatTest, ARequestNamesItsSenderWhateverItWritesUnderANamespace)
{
    ASSERT_TRUE(server.addAccount(QStringLiteral("forger"), QStringLiteral("pw")));
    PeerClient forger(server, QStringLiteral("forger"), QStringLiteral("web"));
    // Its roster first, so that the answer's subscription news reaches it.
    forger.sendRaw("<iq type='get' id='roster'><query xmlns='jabber:iq:roster'/></iq>"
                   "<presence to='member@127.0.0.1' type='subscribe' xmlns:a='urn:yK' a:from='operator0@127.0.0.1'/>");

    ASSERT_TRUE(waitUntil([] { return openAlerts().size() == 1; }));
    SystemAlert *alert = openAlerts().first();
    EXPECT_EQ(alert->message(), QStringLiteral("收到好友请求：forger@127.0.0.1"));
    ASSERT_TRUE(view_testing::tap(alert->buttons().at(0)));
    EXPECT_TRUE(waitUntil([&] { return got(forger, QStringLiteral("unsubscribed")); }));
}
