/*
 * Checks where RegisterCustomerService::lianxikefu leads for different values of the shared
 * hxisenable setting. "0" and an unknown word such as "abc" present KeFuViewController, "1" tries
 * the chat client with a guest account, and "2" opens nothing. Results arrive through the event
 * loop, so the tests wait for a presented screen, a label or the button. On the client path the
 * button is disabled while an attempt runs, which makes it the sign that the attempt is over.
 */
#include "Common/AppState.h"
#include "Common/LCPanNavigationController.h"
#include "account/RegisterCustomerService.h"
#include "customer_service/KeFuViewController.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/Button.h"
#include "platform/views/ViewController.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/Common/PanBackWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/AlertTesting.h"
#include "ui/CustomAlertView.h"

#include <gtest/gtest.h>

#include <QThread>

namespace {

class CustomerServiceEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen = new ViewController;
        common_testing::installPanBackRoot(screen);
        button = new Button(QRectF(0, 0, 10, 10), screen->view());
        // A stored guest decides whether the client path registers a new one or logs in, so one
        // left by an earlier run would change the test.
        UserDefaults::standard().removeObject(QStringLiteral("randomHuanXinUser"));
    }
    void TearDown() override
    {
        // The setting lives in a shared object and would otherwise reach the next test.
        AppState::shared()->hxisenable = QString();
        alert_testing::closeAlerts();
    }

    ViewController *screen = nullptr;
    Button *button = nullptr;
};

}  // namespace

TEST_F(CustomerServiceEntry, TransportPathPresentsTheServiceChatMadeOnTheMainThread)
{
    for (const char *value : {"0", "", "abc"}) {
        AppState::shared()->hxisenable = QString::fromLatin1(value);
        RegisterCustomerService::lianxikefu(screen, button);
        // Presented from the root of the window.
        ViewController *root = common_testing::rootNavigation();
        ASSERT_TRUE(testing_support::waitUntil([&] { return root->presentedViewController() != nullptr; }));
        auto *chat = qobject_cast<KeFuViewController *>(root->presentedViewController());
        ASSERT_TRUE(chat) << value;
        EXPECT_TRUE(chat->isFromRegistView);
        // A QObject belongs to the thread that created it, so a chat screen built on a worker
        // thread would fail here.
        EXPECT_EQ(chat->thread(), QThread::currentThread());
        EXPECT_TRUE(button->isUserInteractionEnabled());
        root->dismissViewController(false);
        // Without this wait the next value could be satisfied by the chat screen that is still
        // closing.
        ASSERT_TRUE(testing_support::waitUntil([&] { return !root->presentedViewController(); }));
    }
}

TEST_F(CustomerServiceEntry, ClientPathWithTheServiceUnreachable)
{
    AppState::shared()->hxisenable = QStringLiteral("1");
    UserDefaults::standard().removeObject(QStringLiteral("randomHuanXinUser"));
    // A new guest cannot be registered: nothing is stored or shown.
    RegisterCustomerService::lianxikefu(screen, button);
    // Already disabled when the call returns, so a second tap cannot start another attempt.
    EXPECT_FALSE(button->isUserInteractionEnabled());
    ASSERT_TRUE(testing_support::waitUntil([&] { return button->isUserInteractionEnabled(); }));
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("randomHuanXinUser")));
    EXPECT_FALSE(common_testing::rootNavigation()->presentedViewController());

    // A stored guest cannot log in: the failure is told.
    UserDefaults::standard().setString(QStringLiteral("randomHuanXinUser"), QStringLiteral("0a1b2c3d"));
    RegisterCustomerService::lianxikefu(screen, button);
    EXPECT_FALSE(button->isUserInteractionEnabled());
    ASSERT_TRUE(testing_support::waitUntil([] { return view_testing::findLabel(QStringLiteral("客服连接失败")) != nullptr; }));
    // The button must be usable again by the time the failure is shown, before OK is pressed.
    EXPECT_TRUE(button->isUserInteractionEnabled());
    EXPECT_TRUE(alert_testing::pressOk());

    // Any other value opens nothing.
    AppState::shared()->hxisenable = QStringLiteral("2");
    RegisterCustomerService::lianxikefu(screen, button);
    EXPECT_TRUE(button->isUserInteractionEnabled());
    // With "2" there is no event to wait for, so the queued work is run first; a screen presented
    // late would then be seen.
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    EXPECT_FALSE(common_testing::rootNavigation()->presentedViewController());
}
