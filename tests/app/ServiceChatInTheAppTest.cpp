// The client service chat in the app, as under the local run: with the
// switch at 1 the home screen's service button opens it for a guest, the
// desk's welcome shows, and the desk's own agent answers what is sent.
#include "Common/AppState.h"
#include "app/AppDelegate.h"
#include "Common/LCPanNavigationController.h"
#include "app/CustomTabBarViewController.h"
#include "customer_service/HDMessageViewController.h"
#include "lobby/HallViewController.h"
#include "platform/outside/CustomerServiceClient.h"
#include "platform/views/Button.h"
#include "platform/views/NavigationController.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/app/AppTestServer.h"
#include "tests/fixtures/desk/ServiceDesk.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using testing_support::waitUntil;

TEST(ServiceChatInTheApp, TheHomeScreensServiceButtonOpensTheClientChatAndTheDeskAnswers)
{
    ProsodyFixture server(QStringLiteral("10.0.0.8"));
    ASSERT_TRUE(server.isRunning()) << qPrintable(server.log());
    server.useAsServiceDesk();
    // Set before the launch and before the client's options are built. The environment belongs to
    // the whole process, so the end of the test unsets it again.
    qputenv("TAVORAN_customerServiceApiBase", QStringLiteral("http://127.0.0.1:%1").arg(server.adminPort()).toUtf8());
    app_testing::launchApp();
    CustomerServiceClient &client = CustomerServiceClient::shared();
    ASSERT_TRUE(client.initializeSDK(AppDelegate::customerServiceOptions()).isNull());
    const ServiceDesk desk(server.adminPort());
    ASSERT_TRUE(desk.setAnswers(true));
    // The switch has to be on before the tap further down, since it decides what the service
    // button opens.
    AppState::shared()->hxisenable = QStringLiteral("1");

    auto *home = qobject_cast<HallViewController *>(
        AppDelegate::shared()->customTabBar()->viewControllers().value(0)->viewControllers().value(0));
    ASSERT_NE(home, nullptr);
    // The floating button may come some time after the launch, and the alpha check below reads
    // through this pointer.
    ASSERT_TRUE(waitUntil([] { return AppState::shared()->assistiveTouch; })) << "the home screen's floating button";
    ASSERT_TRUE(view_testing::tap(home->keFuMenuBtn));
    NavigationController *navigation = app_testing::rootNavigation();
    // Assigned inside the polled condition: the cast gives null until the chat is the top screen,
    // and the chat counts as ready only once it holds a message. After the wait the pointer is the
    // one to use.
    HDMessageViewController *chat = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        chat = qobject_cast<HDMessageViewController *>(navigation->topViewController());
        return chat && !chat->messsagesSource().isEmpty();
    }, 20000)) << "the chat with its welcome";
    EXPECT_EQ(chat->messsagesSource().first().from, QStringLiteral("在线客服"));
    EXPECT_EQ(AppState::shared()->assistiveTouch->alpha(), 0) << "hidden while the chat is open";

    chat->sendTextMessage(QStringLiteral("你好"));
    ASSERT_TRUE(waitUntil([&] {
        // Three messages are the welcome, the text sent and the answer. The direction is checked
        // as well, so that a last message of our own does not end the wait.
        const QList<CustomerServiceClient::Message> &messages = chat->messsagesSource();
        return messages.size() >= 3 && messages.last().direction == CustomerServiceClient::Message::Direction::Receive;
    })) << "the desk's agent answers";
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    view_testing::saveShot(QStringLiteral("service-chat-in-the-app"));

    // Undoes what outlives the test in the process: the open chat, the log-in, the desk's answers,
    // the environment and the switch. The root is rebuilt last, with the switch already reset.
    navigation->popToRootViewController(false);
    client.logout(true);
    desk.setAnswers(false);
    for (const char *name : {"TAVORAN_customerServiceHost", "TAVORAN_customerServicePort", "TAVORAN_customerServiceDomain",
                             "TAVORAN_chatCaFile", "TAVORAN_customerServiceApiBase"})
        qunsetenv(name);
    AppState::shared()->hxisenable = QString();
    app_testing::rebuildRoot();
}
