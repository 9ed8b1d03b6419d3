#include "app/AppDelegate.h"
#include "account/loginView.h"
#include "app/CustomTabBarViewController.h"
#include "lobby/HallViewController.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/app/AppTestServer.h"
#include "tests/fixtures/HallReplies.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/AlertTesting.h"
#include "ui/LoadVeil.h"
#include "ui/NoticeLabe.h"

#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

HallViewController *home()
{
    return qobject_cast<HallViewController *>(
        AppDelegate::shared()->customTabBar()->viewControllers().value(0)->viewControllers().value(0));
}

// The first-use guides lying on the window.
int guidesShown()
{
    return view_testing::findViews([](View *view) {
               auto *image = qobject_cast<ImageView *>(view);
               return image && view_testing::isShown(image) &&
                      Images::nameOf(image->image()).startsWith(QLatin1String("img_sy_kfts"));
           }).size();
}

class HallInTheApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_testing::launchApp();
        app_testing::server().clear();
        hall_replies::script(app_testing::server());
    }
    void TearDown() override
    {
        app_testing::server().clear();
        app_testing::rebuildRoot();
    }
};

}  // namespace

// On a first start the guide lies over the whole window, the tab bar
// included: a tap on the bar only takes it away.
TEST_F(HallInTheApp, TheFirstStartsGuideCoversTheTabBarTooAndGoesWithOneTap)
{
    UserDefaults::standard().setBool(QStringLiteral("firstLaunch"), true);
    AppDelegate::shared()->goMainTabbarVC();
    ASSERT_TRUE(waitUntil([] { return home() && home()->titleBool; }));
    ASSERT_TRUE(home()->backTiShiImg);
    EXPECT_EQ(home()->backTiShiImg->frame(), Window::key()->bounds());
    view_testing::saveShot(QStringLiteral("hall_app_guide"));

    CustomTabBarViewController *tabBar = AppDelegate::shared()->customTabBar();
    view_testing::tapAt(QPointF(Window::key()->bounds().width() * 3 / 8, Window::key()->bounds().height() - 20));
    EXPECT_TRUE(waitUntil([] { return !home()->backTiShiImg; }));
    EXPECT_EQ(tabBar->selectedIndex(), 0) << "the tap reached no tab";
    EXPECT_FALSE(tabBar->signIn() && view_testing::isShown(tabBar->signIn()->logView));

    ASSERT_TRUE(waitUntil([] { return home()->noticeLab != nullptr; }));
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    view_testing::saveShot(QStringLiteral("hall_app"));
}

// A first start whose server cannot be reached: the reconnect prompt lies
// over the guide, and the root it rebuilds shows one guide, which one tap
// takes away, leaving the tab bar to the member.
TEST_F(HallInTheApp, AFirstStartReconnectedShowsOneGuideAndOneTapFreesTheTabBar)
{
    UserDefaults::standard().setBool(QStringLiteral("firstLaunch"), true);
    FakeOperator &server = app_testing::server();
    server.on("GET", QStringLiteral("/api/user/GetAppVersion"), FakeReply::drop());
    AppDelegate::shared()->goMainTabbarVC();
    CustomTabBarViewController *failed = AppDelegate::shared()->customTabBar();
    ASSERT_TRUE(waitUntil([] { return alert_testing::alertLabels().contains(QStringLiteral("提示")); }));
    EXPECT_EQ(guidesShown(), 1);

    app_testing::answerHomeScreenChecks();
    ASSERT_TRUE(alert_testing::pressOk());
    ASSERT_TRUE(waitUntil([failed] { return AppDelegate::shared()->customTabBar() != failed; }));
    ASSERT_TRUE(waitUntil([] { return home() && home()->backTiShiImg; }));
    EXPECT_EQ(guidesShown(), 1);

    view_testing::tapAt(QPointF(180, 300));
    ASSERT_TRUE(waitUntil([] { return guidesShown() == 0; }));
    // The new home screen's checks hold a veil over the window until they are answered.
    ASSERT_TRUE(waitUntil([] {
        return view_testing::findViews([](View *view) { return qobject_cast<LoadVeil *>(view) && view->alpha() > 0; })
            .isEmpty();
    }));
    CustomTabBarViewController *tabBar = AppDelegate::shared()->customTabBar();
    view_testing::tapAt(QPointF(Window::key()->bounds().width() * 7 / 8, Window::key()->bounds().height() - 20));
    EXPECT_TRUE(waitUntil([tabBar] { return tabBar->signIn() && view_testing::isShown(tabBar->signIn()->logView); }))
        << "the tab bar took the tap";
    ASSERT_TRUE(testing_support::waitUntilAnswered());
}
