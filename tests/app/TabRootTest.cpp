/*
 * Checks how the tab bar root answers taps, pushed screens and the screen's height. The fixture
 * installs a tab bar whose sign-in pop-up only counts, over four screens of which the recharge tab
 * alone is real, and a tap goes through the bar's own buttons. What a tap leads to depends on
 * shared state that the tests set first: the session in UserManager, the version in AppState and
 * the stored recharge notice. That state outlives a test, so set-up and tear-down both put it
 * back. The geometry test at the end builds its own tab bars without the fixture.
 */
#include "Common/AppState.h"
#include "Common/UserManager.h"
#include "app/AppDelegate.h"
#include "app/CustomTabBarViewController.h"
#include "platform/core/Clock.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/Animation.h"
#include "platform/views/Application.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/app/AppTestServer.h"
#include "tests/support/TestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/WPNumberLab.h"
#include "wallet/RechargeVC.h"

#include <gtest/gtest.h>

namespace {

// Counts the openings of the sign-in pop-up.
class SignInCountingTabBar : public CustomTabBarViewController {
public:
    int signIns = 0;
    // The base is not called, so no log-in panel comes up between two taps of the same test.
    void tanchulogin() override { ++signIns; }
};

// Each test gets a new tab bar, signed out, with no newer version and no recharge notice waiting.
class TabRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_testing::launchApp();
        appState->netVersion = 0;
        UserManager::sharedUser()->setGuid({});
        // A stored title would lay the notice over the screen at the first tap of tab 1.
        UserDefaults::standard().removeObject(QStringLiteral("czTitle"));
        tabBar = new SignInCountingTabBar;
        app->installTabRoot(tabBar, {new ViewController, new RechargeVC, new ViewController, new ViewController});
        // Cleared after the root is installed, so the request counts in the tests start from their
        // own taps.
        app_testing::server().clear();
    }
    void TearDown() override
    {
        UserManager::sharedUser()->setGuid({});
        appState->netVersion = 0;
        // Replaces the counting tab bar by the app's usual root. The guid is cleared before it, so
        // that root starts signed out.
        app_testing::rebuildRoot();
    }
    // The bar's views are found by tag: 100 + index is the button, 200 + index the title, 300 +
    // index the icon. A failed ASSERT here leaves only this helper, not the test.
    void tapTab(int index) { ASSERT_TRUE(view_testing::tap(tabBar->tabView->viewWithTag(100 + index))); }
    QColor titleColor(int index) { return qobject_cast<Label *>(tabBar->tabView->viewWithTag(200 + index))->textColor(); }

    AppDelegate *app = AppDelegate::shared();

    AppState *appState = AppState::shared();
    SignInCountingTabBar *tabBar = nullptr;
};

}  // namespace

TEST_F(TabRoot, SignedOutTabsOpenTheSignInAndRememberTheTab)
{
    // Tab 0 is left out because it opens without a member. The refused tab is kept in loginIndex()
    // while the selection stays where it was.
    for (int index : {1, 2, 3}) {
        tapTab(index);
        EXPECT_EQ(tabBar->selectedIndex(), 0) << index;
        EXPECT_EQ(tabBar->loginIndex(), index);
    }
    EXPECT_EQ(tabBar->signIns, 3);
    EXPECT_EQ(titleColor(0), QColor(59, 133, 255));
    EXPECT_EQ(titleColor(3), QColor(51, 51, 51));
}

// A tab tapped while the member's record is still being read is answered by
// what the record holds, not as if nobody were signed in; the last tap counts.
TEST_F(TabRoot, ATapWhileTheMembersRecordIsReadIsAnsweredByWhatItHolds)
{
    UserManager::sharedUser()->setValuesForKeys({{"guid", "g-9"}, {"memberid", "9"}});
    UserManager::resetForTesting();  // the next start reads the session back from the keychain
    // The read must still be under way here, or the two taps would take the ordinary signed-in
    // path and prove nothing about waiting.
    ASSERT_FALSE(UserManager::sharedUser()->isRestored());
    tapTab(3);
    tapTab(2);
    ASSERT_TRUE(testing_support::waitUntil([&] { return tabBar->selectedIndex() == 2; }));
    // Neither tap was taken for signed out, not even tab 3, which the later tap replaced.
    EXPECT_EQ(tabBar->signIns, 0);
    EXPECT_TRUE(UserManager::sharedUser()->isRestored());
}

TEST_F(TabRoot, SignedInTabsSwitchAndTheRechargeTabReloadsItsChannels)
{
    UserManager::sharedUser()->setGuid(QStringLiteral("g"));
    UserManager::sharedUser()->setMemberid(QStringLiteral("7"));
    tapTab(3);
    EXPECT_EQ(tabBar->selectedIndex(), 3);
    EXPECT_EQ(titleColor(3), QColor(59, 133, 255));
    EXPECT_EQ(titleColor(0), QColor(51, 51, 51));
    // The image carries its resource name under the text key "name", which tells the selected icon
    // from the plain one.
    EXPECT_EQ(qobject_cast<ImageView *>(tabBar->tabView->viewWithTag(303))->image().text("name"),
              QStringLiteral("TabbarIcon_Sel3"));

    tapTab(1);
    EXPECT_EQ(tabBar->selectedIndex(), 1);
    ASSERT_TRUE(app_testing::server().waitForRequests(QStringLiteral("/api/Betting/GetPayState"), 1));
    EXPECT_EQ(app_testing::server().requests(QStringLiteral("/api/Betting/GetPayState")).first().query.queryItemValue("memberid"),
              QStringLiteral("7"));
    // Tapping the shown tab asks again.
    tapTab(1);
    // The count is a total since set-up: one request from the first tap and one from this one.
    EXPECT_TRUE(app_testing::server().waitForRequests(QStringLiteral("/api/Betting/GetPayState"), 2));
    EXPECT_EQ(tabBar->signIns, 0);
}

TEST_F(TabRoot, RechargeNoticeOverlayClosesOnTheNextTab)
{
    UserManager::sharedUser()->setGuid(QStringLiteral("g"));
    UserDefaults::standard().setString(QStringLiteral("czTitle"), QStringLiteral("充值公告"));
    UserDefaults::standard().setString(QStringLiteral("czMsg"), QStringLiteral("今日充值有优惠"));
    tapTab(1);
    ASSERT_TRUE(tabBar->czmask);
    // yanchiC reads false while the notice stands and true again once it has closed.
    EXPECT_FALSE(tabBar->yanchiC);
    EXPECT_TRUE(view_testing::findLabel(QStringLiteral("充值公告")));
    EXPECT_TRUE(tabBar->czdiImag->superview());
    view_testing::saveShot(QStringLiteral("tab_root_recharge_notice"));

    // Calls the button's handler directly, so the check does not depend on a touch getting past
    // the overlay.
    tabBar->tabBarButtonClicked(qobject_cast<Button *>(tabBar->tabView->viewWithTag(100)));
    EXPECT_FALSE(tabBar->czmask);
    EXPECT_TRUE(tabBar->yanchiC);
    // Closing clears czmask itself, while czdiImg stays alive and only leaves its superview.
    EXPECT_FALSE(tabBar->czdiImag->superview());
    EXPECT_FALSE(view_testing::findLabel(QStringLiteral("充值公告")));
    EXPECT_EQ(tabBar->selectedIndex(), 0);
}

TEST_F(TabRoot, TapOnTheRechargeNoticeClosesItAndNotesTheDay)
{
    UserManager::sharedUser()->setGuid(QStringLiteral("g"));
    UserDefaults::standard().setString(QStringLiteral("czTitle"), QStringLiteral("充值公告"));
    Clock::setSource([] { return qint64(1700000000000); });  // 2023-11-15 06:13 in GMT+8
    tapTab(1);
    ASSERT_TRUE(tabBar->czmask);
    view_testing::tapAt(QPointF(187, 60));
    EXPECT_TRUE(testing_support::waitUntil([&] { return !tabBar->czmask; }));
    EXPECT_TRUE(tabBar->yanchiC);
    EXPECT_FALSE(tabBar->czdiImag->superview());
    // The start of the day in GMT+8, in seconds: 1700000000 less 6 h 13 min 20 s (22400 s) is
    // 1699977600. Midnight in UTC would give 1699920000 instead.
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("today2")), QStringLiteral("1699977600"));
    // The fixture's tear-down does not touch the clock, so the test puts it back itself.
    Clock::setSource({});

    // The notice is shown again on the next tap of the tab.
    tapTab(1);
    EXPECT_TRUE(tabBar->czmask);
}

TEST_F(TabRoot, NewerVersionTurnsEveryTabTapIntoTheUpdateAlert)
{
    QStringList opened;
    // The opener writes to a local list by reference, so it has to be taken out again before the
    // test returns.
    Application::setURLOpener([&](const QUrl &url) { opened << url.toString(); });
    UserManager::sharedUser()->setGuid(QStringLiteral("g"));
    appState->netVersion = 1.3f;
    appState->versionUrl = QStringLiteral("https://d/T02.plist?12345678");
    for (int index : {0, 1, 2, 3}) {
        tapTab(index);
        EXPECT_EQ(tabBar->selectedIndex(), 0);
        ASSERT_TRUE(testing_support::waitUntil(
            [] { return view_testing::findLabel(QStringLiteral("检测到有新版本")) != nullptr; }));
        CustomAlertView::sharedAlert()->DetermineTishi();
        // Each confirmed alert opens one address, so after tab 2 there are three. This needs the
        // loop to run through the tabs from 0 in order.
        ASSERT_TRUE(testing_support::waitUntil([&] { return opened.size() == index + 1; }));
    }
    EXPECT_EQ(opened.last(), QStringLiteral("https://d/T02.plist?12345678"));
    EXPECT_EQ(tabBar->signIns, 0);
    Application::setURLOpener({});

    // The running version itself (1.2.5 reads 1.25) does not close the gate.
    appState->netVersion = 1.25f;
    // 1.25 is exact in binary floating point, so the comparison with the running version is not
    // upset by rounding.
    tapTab(2);
    EXPECT_EQ(tabBar->selectedIndex(), 2);
}

TEST_F(TabRoot, IndexOutsideTheTabsIsIgnored)
{
    // With four tabs the valid indexes are 0 to 3; -1 and 4 lie just outside them.
    for (int index : {-1, 4, 99}) {
        tabBar->setSelectedIndex(index);
        EXPECT_EQ(tabBar->selectedIndex(), 0) << index;
    }
}

TEST_F(TabRoot, ScreensThatHideTheBottomBarHideItWhilePushed)
{
    NavigationController *home = tabBar->viewControllers().first();
    // A plain push keeps the bar, which shows that the flag on the next screen hides it and not
    // the push as such.
    home->pushViewController(new ViewController, false);
    EXPECT_FALSE(tabBar->tabView->isHidden());
    auto *screen = new ViewController;
    screen->setHidesBottomBarWhenPushed(true);
    home->pushViewController(screen, false);
    EXPECT_TRUE(tabBar->tabView->isHidden());
    EXPECT_EQ(home->view()->frame().height(), Screen::height());
    home->popToRootViewController(false);
    // Waits because the bar need not be back when the pop returns; the height is checked only
    // after that.
    EXPECT_TRUE(testing_support::waitUntil([&] { return !tabBar->tabView->isHidden(); }));
    EXPECT_EQ(home->view()->frame().height(), Screen::height() - CustomTabBarViewController::barHeight());
}

TEST_F(TabRoot, TheRechargeAlertsLinkPushesARechargeHubReachedFromIt)
{
    // Without animation the alert has finished opening and closing when the calls return, so the
    // checks below need no wait.
    Animation::setInstant(true);
    CustomAlertView::sharedAlert()->yuebuzuViewWithTitle(QStringLiteral("提示"), QStringLiteral("余额不足,${请前往充值}"),
                                                         nullptr);
    // Stands in for a tap on the link: the text inside ${...} arrives as the value, under the key
    // "$".
    CustomAlertView::sharedAlert()->ct_textDisplayView(nullptr, {{QStringLiteral("key"), QStringLiteral("$")},
                                                                 {QStringLiteral("value"), QStringLiteral("请前往充值")}});
    Animation::setInstant(false);
    ASSERT_NE(tabBar->navigationController(), nullptr);
    // The hub is pushed on the navigation around the tab bar, not inside a tab. Its enterType of 1
    // sets it apart from the recharge tab's own screen, which has 0.
    auto *hub = qobject_cast<RechargeVC *>(tabBar->navigationController()->topViewController());
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->enterType, 1);
    EXPECT_EQ(CustomAlertView::sharedAlert()->blackView(), nullptr);
}

TEST(TabRootGeometry, BarAndTabRootFitTheScreen)
{
    for (bool tall : {false, true}) {
        Screen::setTall(tall);
        // Built after setTall(), so that it is laid out for the height under test.
        CustomTabBarViewController tabBar;
        auto *navigation = new NavigationController(new ViewController);
        tabBar.setViewControllers({navigation, new NavigationController(new ViewController),
                                   new NavigationController(new ViewController),
                                   new NavigationController(new ViewController)});
        tabBar.setSelectedIndex(0);
        const qreal bar = tall ? 78 : 48;
        EXPECT_EQ(tabBar.tabView->frame(), QRectF(0, Screen::height() - bar, 375, bar));
        EXPECT_EQ(navigation->view()->frame(), QRectF(0, 0, 375, Screen::height() - bar));
        // A quarter of 375 is 93.75, so the first tab's centre is at 46.875 and the badge starts 9
        // to the right of it.
        EXPECT_EQ(tabBar.numberLab->frame(), QRectF(55.875, 6, 8, 8));

        tabBar.hideTabBar(1, false);
        EXPECT_TRUE(tabBar.tabView->isHidden());
        EXPECT_EQ(navigation->view()->frame().height(), Screen::height());
        tabBar.showTabBar(1, false);
        EXPECT_FALSE(tabBar.tabView->isHidden());
        EXPECT_EQ(navigation->view()->frame().height(), Screen::height() - bar);
    }
    // The screen's height is shared by the whole process, so later tests need it put back.
    Screen::setTall(false);
}
