#include "Common/UserManager.h"
#include "app/AppDelegate.h"
#include "Common/LCPanNavigationController.h"
#include "app/CustomTabBarViewController.h"
#include "lobby/DynamicsViewController.h"
#include "lobby/HallViewController.h"
#include "lobby/MessageCountVC.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/app/AppTestServer.h"
#include "tests/fixtures/MessageDesk.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDate>

// A signed-in member opens the notices tab of the app's own tab root: its
// lists fill, the tab bar's badge shows for the unread message, and a
// notice opens over the tab bar.
TEST(NoticesTab, TheTabShowsItsListsAndTheTabBarsBadge)
{
    app_testing::launchApp();
    app_testing::rebuildRoot();
    MessageDesk desk;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 08:30:00"));
    desk.notices = {QJsonObject{{"Id", 7}, {"Title", "维护公告"}, {"Message", "今晚停售一小时。"}, {"Add_Time", today}}};
    desk.messages = {QJsonObject{{"Id", 9}, {"Title", "充值到账"}, {"Message", "100元已到账。"}, {"Add_Time", today},
                                 {"MemberId", "7"}, {"IsRead", "0"}}};
    desk.serve(app_testing::server());
    UserManager::sharedUser()->setGuid(QStringLiteral("g"));
    UserManager::sharedUser()->setMemberid(QStringLiteral("7"));

    CustomTabBarViewController *tabBar = AppDelegate::shared()->customTabBar();
    // The first start's guide lies over the tab bar too; a tap there would only take it away.
    auto *home = qobject_cast<HallViewController *>(tabBar->viewControllers().value(0)->viewControllers().value(0));
    if (home && home->backTiShiImg)
        home->backTiShiImgPressed();
    ASSERT_TRUE(view_testing::tap(tabBar->tabView->viewWithTag(102)));
    ASSERT_EQ(tabBar->selectedIndex(), 2);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !tabBar->numberLab->isHidden(); }));
    ASSERT_TRUE(testing_support::waitUntil([] { return view_testing::findLabel(QStringLiteral("维护公告")); }));
    view_testing::saveShot(QStringLiteral("notices_tab_in_app"));

    ASSERT_TRUE(view_testing::tap(view_testing::findLabel(QStringLiteral("维护公告"))));
    EXPECT_TRUE(testing_support::waitUntil(
        [] { return qobject_cast<MessageCountVC *>(app_testing::rootNavigation()->topViewController()); }));
    view_testing::saveShot(QStringLiteral("notice_detail_in_app"));

    UserManager::sharedUser()->setGuid({});
    UserManager::sharedUser()->setMemberid({});
    app_testing::server().clear();
    app_testing::rebuildRoot();
}
