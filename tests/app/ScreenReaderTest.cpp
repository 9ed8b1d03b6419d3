// The app driven as a screen reader drives it: only through the
// accessibility tree, its elements' press action and their texts.
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/LCPanNavigationController.h"
#include "Common/UserManager.h"
#include "app/AppDelegate.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/app/AppTestServer.h"
#include "tests/app/ScreenReading.h"
#include "tests/fixtures/HallReplies.h"
#include "tests/fixtures/RechargeReplies.h"
#include "tests/support/TestSupport.h"
#include "ui/LoadVeil.h"
#include "wallet/ChatRechargeVC.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QJsonObject>

#include <algorithm>

using namespace screen_reading;
using testing_support::waitUntil;

namespace {

class ScreenReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_testing::launchApp();
        app_testing::server().clear();
    }
    void TearDown() override
    {
        Common::loginQuit();
        app_testing::server().clear();
        app_testing::rebuildRoot();
    }
};

}  // namespace

// A fresh install's guide covers the home screen: what is beneath it is not
// offered and refuses a press, the guide's own press takes it away, and then the tabs lead to the
// sign-in fields, which take text.
TEST_F(ScreenReader, AFirstLaunchGoesPastItsGuideToTheSignInFields)
{
    hall_replies::script(app_testing::server());
    UserDefaults::standard().setBool(QStringLiteral("firstLaunch"), true);
    AppDelegate::shared()->goMainTabbarVC();
    ASSERT_TRUE(waitUntil([] {
        QAccessibleInterface *guide = pressableInTheMiddle();
        return guide && guide->text(QAccessible::Name).startsWith(QStringLiteral("个人中心"));
    }));
    EXPECT_EQ(named(QStringLiteral("我的"), QAccessible::Button), nullptr) << "the tab is not offered beneath the guide";
    ASSERT_TRUE(press(inTree(QStringLiteral("我的"), QAccessible::Button)));

    ASSERT_TRUE(press(pressableInTheMiddle()));
    ASSERT_TRUE(waitUntil([] {
        QAccessibleInterface *top = pressableInTheMiddle();
        return !top || !top->text(QAccessible::Name).startsWith(QStringLiteral("个人中心"));
    }));
    // The home screen's checks hold a veil over the window until they are answered.
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    ASSERT_TRUE(waitUntil([] {
        return view_testing::findViews([](View *view) { return qobject_cast<LoadVeil *>(view) && view->alpha() > 0; })
            .isEmpty();
    }));
    EXPECT_EQ(named(QStringLiteral("请输入账号"), QAccessible::EditableText), nullptr)
        << "the tab's press under the guide was refused";

    ASSERT_TRUE(press(named(QStringLiteral("我的"), QAccessible::Button)));
    ASSERT_TRUE(waitUntil([] { return field(QStringLiteral("请输入账号")) && field(QStringLiteral("请输入密码")); }));
    field(QStringLiteral("请输入账号"))->setText(QAccessible::Value, QStringLiteral("trial01"));
    field(QStringLiteral("请输入密码"))->setText(QAccessible::Value, QStringLiteral("123456"));
    EXPECT_EQ(field(QStringLiteral("请输入账号"))->text(QAccessible::Value), QStringLiteral("trial01"));
    EXPECT_EQ(field(QStringLiteral("请输入密码"))->text(QAccessible::Value).size(), 6);
    ASSERT_TRUE(testing_support::waitUntilAnswered());
}

// The recharge hub's notice guide covers the hub, which is not offered and
// refuses a press until the guide's press; then the hub's pay button opens
// the amount entry.
TEST_F(ScreenReader, TheRechargeHubGoesPastItsNoticeGuide)
{
    using namespace recharge_replies;
    FakeOperator &server = app_testing::server();
    UserManager::sharedUser()->setMemberid(QStringLiteral("10001"));
    UserManager::sharedUser()->setGuid(QStringLiteral("g1"));
    UserDefaults::standard().removeObject(QStringLiteral("today2"));
    UserDefaults::standard().removeObject(QStringLiteral("czTitle"));
    AppState::shared()->networkStatus = QStringLiteral("WiFi");
    server.on("GET", payStatePath, FakeReply::json(channelList({channel(2, 20, "微信扫码", 1, 10, 5000, 1, 3)})));
    server.on("GET", accountStatePath, FakeReply::json(QJsonObject{{"flag", 1}, {"state", 0}}));
    server.on("GET", balancePath, FakeReply::json(QJsonObject{{"flag", 1}, {"result", "88.00"}}));
    server.on("GET", noticePath, FakeReply::json(QJsonObject{{"flag", 1}, {"title", "充值优惠"}, {"msg", "银行转账赠送1.5%"}}));
    app_testing::rebuildRoot();

    ASSERT_TRUE(press(named(QStringLiteral("充值"), QAccessible::Button)));
    ASSERT_TRUE(waitUntil([] { return named(QStringLiteral("充值优惠"), QAccessible::StaticText) != nullptr; }));
    ASSERT_TRUE(waitUntil([] { return AppState::shared()->state == 0 && inTree(QStringLiteral("去支付"), QAccessible::Button); }));
    EXPECT_EQ(named(QStringLiteral("去支付"), QAccessible::Button), nullptr) << "not offered beneath the guide";
    ASSERT_TRUE(press(inTree(QStringLiteral("去支付"), QAccessible::Button)));

    ASSERT_TRUE(press(pressableInTheMiddle()));
    ASSERT_TRUE(waitUntil([] { return named(QStringLiteral("充值优惠"), QAccessible::StaticText) == nullptr; }));

    ASSERT_TRUE(press(named(QStringLiteral("去支付"), QAccessible::Button)));
    ASSERT_TRUE(waitUntil([] { return qobject_cast<ChatRechargeVC *>(app_testing::rootNavigation()->topViewController()); }));
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    const QList<ViewController *> screens = app_testing::rootNavigation()->viewControllers();
    EXPECT_EQ(std::count_if(screens.cbegin(), screens.cend(), [](ViewController *screen) {
                  return qobject_cast<ChatRechargeVC *>(screen) != nullptr;
              }),
              1)
        << "the pay button's press under the guide was refused";
}

// While the sign-in pop-up stands, the home screen and the tab bar behind it
// are not offered; the tab shown says it is the selected one.
TEST_F(ScreenReader, TheSignInPopUpHidesTheHomeScreenAndTheShownTabSaysItIsSelected)
{
    hall_replies::script(app_testing::server());
    app_testing::rebuildRoot();
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    QAccessibleInterface *home = named(QStringLiteral("首页"), QAccessible::Button);
    QAccessibleInterface *mine = named(QStringLiteral("我的"), QAccessible::Button);
    ASSERT_TRUE(home && mine);
    EXPECT_TRUE(home->state().selected);
    EXPECT_FALSE(mine->state().selected);
    ASSERT_NE(named(QStringLiteral("北京28"), QAccessible::Button), nullptr);

    ASSERT_TRUE(press(mine));
    ASSERT_TRUE(waitUntil([] { return field(QStringLiteral("请输入账号")) != nullptr; }));
    EXPECT_EQ(named(QStringLiteral("北京28"), QAccessible::Button), nullptr);
    EXPECT_EQ(named(QStringLiteral("首页"), QAccessible::Button), nullptr);
    EXPECT_NE(named(QStringLiteral("登录"), QAccessible::Button), nullptr);
}
