#include "Common/AppState.h"
#include "app/AppDelegate.h"
#include "platform/outside/CustomerServiceClient.h"
#include "platform/views/Button.h"
#include "platform/views/Images.h"
#include "tests/support/PostedNotifications.h"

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

TEST(ServiceHub, AWaitingMessagePutsTheRedDotOnTheFloatingButton)
{
    AppDelegate *app = AppDelegate::shared();
    AppState *appState = AppState::shared();
    CustomerServiceClient &client = CustomerServiceClient::shared();
    client.setUnreadMessagesCountForTesting(serviceAccount, 1);
    const auto redDots = [](Button *button) {
        int count = 0;
        for (Button::State state : {Button::State::Normal, Button::State::Disabled, Button::State::Highlighted})
            count += Images::nameOf(button->backgroundImage(state)) == QStringLiteral("img_touzhu_gn_button_kefuxf_hongdian");
        return count;
    };

    // Before the home screen made the button there is nothing to mark.
    app->registerNotifications();
    EXPECT_TRUE(appState->isHaveKeFuMessage);

    View floating(QRectF(325, 557, 50, 50));
    auto *touchButton = new Button(floating.bounds(), &floating);
    appState->assistiveTouch = &floating;
    appState->isInKeFuVC = true;
    app->registerNotifications();
    EXPECT_EQ(redDots(touchButton), 0) << "no red dot while the service chat is open";

    appState->isInKeFuVC = false;
    app->registerNotifications();
    EXPECT_EQ(redDots(touchButton), 3);

    client.setUnreadMessagesCountForTesting(serviceAccount, 0);
    appState->assistiveTouch = nullptr;
    appState->isHaveKeFuMessage = false;
}
