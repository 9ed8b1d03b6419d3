#include "Common/AppState.h"
#include "app/AppDelegate.h"
#include "platform/outside/CustomerServiceClient.h"
#include "tests/app/PostedNotifications.h"

#include <gtest/gtest.h>

namespace {

const QString serviceAccount = QStringLiteral("zczcigjpeugvbzc_440594");

}  // namespace

TEST(ServiceHub, MessagesWaitingFromAnEarlierRunAreAnnounced)
{
    PostedNotifications notifications({"haveMessageNotification", "isHaveKeFuMessage"});
    const QStringList &posted = notifications.posted;
    AppDelegate *app = AppDelegate::shared();
    AppState *appState = AppState::shared();
    CustomerServiceClient &client = CustomerServiceClient::shared();

    client.setUnreadMessagesCountForTesting(serviceAccount, 0);
    appState->isHaveKeFuMessage = false;
    app->registerNotifications();
    EXPECT_FALSE(appState->isHaveKeFuMessage);
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_TRUE(client.hasChatManagerDelegate(app));

    client.setUnreadMessagesCountForTesting(serviceAccount, 2);
    appState->isInKeFuVC = true;
    app->registerNotifications();
    EXPECT_TRUE(appState->isHaveKeFuMessage);
    EXPECT_TRUE(posted.isEmpty());

    appState->isInKeFuVC = false;
    app->registerNotifications();
    EXPECT_EQ(posted, (QStringList{"haveMessageNotification", "isHaveKeFuMessage"}));
    EXPECT_TRUE(client.hasChatManagerDelegate(app));

    client.setUnreadMessagesCountForTesting(serviceAccount, 0);
    appState->isHaveKeFuMessage = false;
}
