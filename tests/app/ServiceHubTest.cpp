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
    CustomerServiceClient &client = CustomerServiceClient::shared();

    client.setUnreadMessagesCountForTesting(serviceAccount, 0);
    app->isHaveKeFuMessage = false;
    app->registerNotifications();
    EXPECT_FALSE(app->isHaveKeFuMessage);
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_TRUE(client.hasChatManagerDelegate(app));

    client.setUnreadMessagesCountForTesting(serviceAccount, 2);
    app->isInKeFuVC = true;
    app->registerNotifications();
    EXPECT_TRUE(app->isHaveKeFuMessage);
    EXPECT_TRUE(posted.isEmpty());

    app->isInKeFuVC = false;
    app->registerNotifications();
    EXPECT_EQ(posted, (QStringList{"haveMessageNotification", "isHaveKeFuMessage"}));
    EXPECT_TRUE(client.hasChatManagerDelegate(app));

    client.setUnreadMessagesCountForTesting(serviceAccount, 0);
    app->isHaveKeFuMessage = false;
}
