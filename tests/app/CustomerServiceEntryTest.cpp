/*
 * Presses the customer service entry of the tab bar under different `hxisenable` values and checks
 * what opens. With "0" the service chat is presented at once, with "1" a guest has to be
 * registered or logged in first, and "2" opens nothing. The button's enabled state is checked on
 * every road, since a button left disabled would shut the member out of the service.
 */
#include "Common/AppState.h"
#include "Common/LCPanNavigationController.h"
#include "app/AppDelegate.h"
#include "app/CustomTabBarViewController.h"
#include "customer_service/KeFuViewController.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/Button.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/app/AppTestServer.h"
#include "tests/support/TestSupport.h"
#include "ui/CustomAlertView.h"

#include <gtest/gtest.h>

#include <QThread>

namespace {

// Each test gets a freshly built root, its own button and no stored guest.
class CustomerServiceEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_testing::launchApp();
        app_testing::rebuildRoot();
        tabBar = AppDelegate::shared()->customTabBar();
        // Made after the rebuild, because it is placed on the view of the new tab bar.
        button = new Button(QRectF(0, 0, 10, 10), tabBar->view());
        UserDefaults::standard().removeObject(QStringLiteral("randomHuanXinUser"));
    }
    // The app state outlives the test, so the value is cleared for whichever test runs next.
    void TearDown() override { AppState::shared()->hxisenable = QString(); }

    CustomTabBarViewController *tabBar = nullptr;
    Button *button = nullptr;
};

}  // namespace

TEST_F(CustomerServiceEntry, TransportPathPresentsTheServiceChatMadeOnTheMainThread)
{
    // An empty value and one that is not a number must take the same road as "0".
    for (const char *value : {"0", "", "abc"}) {
        AppState::shared()->hxisenable = QString::fromLatin1(value);
        tabBar->lianxikefu(button);
        // Presented from the root of the window.
        ViewController *root = app_testing::rootNavigation();
        auto *chat = qobject_cast<KeFuViewController *>(root->presentedViewController());
        ASSERT_TRUE(chat) << value;
        EXPECT_TRUE(chat->isFromRegistView);
        EXPECT_EQ(chat->thread(), QThread::currentThread());
        EXPECT_TRUE(button->isUserInteractionEnabled());
        root->dismissViewController(false);
        // The dismissal has to be complete before the next value is tried, or the old chat would
        // be found in place of a new one.
        ASSERT_TRUE(testing_support::waitUntil([&] { return !root->presentedViewController(); }));
    }
}

TEST_F(CustomerServiceEntry, ClientPathWithTheServiceUnreachable)
{
    AppState::shared()->hxisenable = QStringLiteral("1");
    UserDefaults::standard().removeObject(QStringLiteral("randomHuanXinUser"));
    // A new guest cannot be registered: nothing is stored or shown.
    tabBar->lianxikefu(button);
    EXPECT_TRUE(button->isUserInteractionEnabled());
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("randomHuanXinUser")));
    EXPECT_FALSE(app_testing::rootNavigation()->presentedViewController());

    // A stored guest cannot log in: the failure is told.
    UserDefaults::standard().setString(QStringLiteral("randomHuanXinUser"), QStringLiteral("0a1b2c3d"));
    // The stored guest skips the registration and goes straight to the login.
    tabBar->lianxikefu(button);
    // The button is off while the login is under way, which holds back a second press, and comes
    // back on with the failure message.
    EXPECT_FALSE(button->isUserInteractionEnabled());
    ASSERT_TRUE(testing_support::waitUntil([] { return view_testing::findLabel(QStringLiteral("客服连接失败")) != nullptr; }));
    EXPECT_TRUE(button->isUserInteractionEnabled());
    // Closes the failure alert and gives it a moment to go, so that it does not linger into the
    // last step.
    CustomAlertView::sharedAlert()->DetermineTishi();
    testing_support::spin(50);

    // Any other value opens nothing.
    AppState::shared()->hxisenable = QStringLiteral("2");
    tabBar->lianxikefu(button);
    EXPECT_TRUE(button->isUserInteractionEnabled());
    EXPECT_FALSE(app_testing::rootNavigation()->presentedViewController());
}
