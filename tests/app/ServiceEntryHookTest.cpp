/*
 * Runs the rebates screen's service hook without the real screen: a plain ViewController is pushed
 * in its place and handed to the hook. initHub puts an indicator on its view, open shows the
 * indicator, and the indicator is hidden again once the chat is on top.
 */
#include "Common/AppHooks.h"
#include "Common/AppState.h"
#include "Common/LCPanNavigationController.h"
#include "customer_service/KeFuViewController.h"
#include "platform/views/ProgressHud.h"
#include "platform/views/ViewController.h"
#include "tests/app/AppTestServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

// The rebates screen reaches the entry flow through the hook the app
// installs: its indicator, then the transport chat on the tab root's stack.
TEST(ServiceEntryHook, TheRebatesScreensButtonRunsTheEntryFlow)
{
    app_testing::launchApp();
    AppState::shared()->hxisenable = QStringLiteral("0");
    const AppHooks::CustomerServiceEntry &entry = AppHooks::installed().rebatesCustomerService;
    ASSERT_TRUE(entry.initHub && entry.open);
    auto *rebates = new ViewController;
    LCPanNavigationController *navigation = app_testing::rootNavigation();
    navigation->pushViewController(rebates, false);
    // The indicator is attached to the view but still hidden; open() is what shows it.
    ProgressHud *hud = entry.initHub(rebates->view());
    EXPECT_EQ(hud->superview(), rebates->view());
    EXPECT_FALSE(hud->isShowing());
    entry.open(rebates, hud);
    EXPECT_TRUE(hud->isShowing());
    // The chat is not pushed within open(), so the stack is polled.
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return qobject_cast<KeFuViewController *>(navigation->topViewController()) != nullptr; }));
    EXPECT_FALSE(hud->isShowing());
    EXPECT_FALSE(qobject_cast<KeFuViewController *>(navigation->topViewController())->isFromRegistView);
    app_testing::rebuildRoot();
}
