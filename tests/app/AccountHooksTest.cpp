/*
 * Calls the hooks installed at launch and checks which screen each one puts on top of the root
 * navigation stack.
 */
#include "Common/AppHooks.h"
#include "Common/LCPanNavigationController.h"
#include "account/AccountViewController.h"
#include "account/safePassVC.h"
#include "account/setPhoneVC.h"
#include "app/AppDelegate.h"
#include "app/CustomTabBarViewController.h"
#include "tests/app/AppTestServer.h"

#include <gtest/gtest.h>

// What the lower floors ask the app for opens the account screens over the four-tab root.
TEST(AccountHooks, TheGateAndTheRebateRulesOpenTheirAccountScreens)
{
    app_testing::launchApp();
    CustomTabBarViewController *tabBar = AppDelegate::shared()->customTabBar();
    ASSERT_TRUE(tabBar);
    NavigationController *navigation = tabBar->navigationController();
    AppHooks::installed().openPhoneBinding();
    EXPECT_TRUE(qobject_cast<setPhoneVC *>(navigation->topViewController()));
    AppHooks::installed().openWithdrawalPassword();
    EXPECT_TRUE(qobject_cast<safePassVC *>(navigation->topViewController()));
    // This hook is given the screen to open from, here the withdrawal password screen that was
    // just pushed.
    AppHooks::installed().openAccountRecords(navigation->topViewController());
    EXPECT_TRUE(qobject_cast<AccountViewController *>(navigation->topViewController()));
    // The root and the three screens pushed above it: no hook replaced an earlier screen.
    EXPECT_EQ(navigation->viewControllers().size(), 4);
    // The app is shared by the whole process, so the pushed screens must not be left for the next
    // test.
    app_testing::rebuildRoot();
}
