// The local run walked as a screen-reader user walks it: every control found
// by the name a sighted member reads, pressed through its accessibility
// action, fields filled through their text; no pointer and no view tree.
#include "app/AppDelegate.h"
#include "platform/core/UserDefaults.h"
#include "tests/app/AppTestServer.h"
#include "tests/app/ReaderWalk.h"
#include "tests/app/ScreenReading.h"
#include "tests/fixtures/RechargeReplies.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAccessibleInterface>

using namespace screen_reading;
using testing_support::waitUntil;

class ScreenReaderWalk : public ReaderWalk {};

// A fresh install past its guide, the sign-in, 北京28 → 初级房 → a room by
// its name, the panel, the rule 大 chosen, an amount and the bet: the
// member's bet card shows in the room.
TEST_F(ScreenReaderWalk, AFirstLaunchWalksByNamesToABetCard)
{
    UserDefaults::standard().setBool(QStringLiteral("firstLaunch"), true);
    AppDelegate::shared()->goMainTabbarVC();
    ASSERT_TRUE(waitUntil([] { return pressableInTheMiddle() != nullptr; }));
    EXPECT_EQ(named(QStringLiteral("北京28"), QAccessible::Button), nullptr) << "behind the guide";
    ASSERT_TRUE(press(pressableInTheMiddle()));
    ASSERT_NO_FATAL_FAILURE(pressWhenShown(QStringLiteral("北京28")));
    ASSERT_TRUE(waitUntil([] { return field(QStringLiteral("请输入账号")) != nullptr; })) << describeShowing().toStdString();
    EXPECT_EQ(named(QStringLiteral("北京28"), QAccessible::Button), nullptr) << "behind the sign-in pop-up";
    ASSERT_TRUE(fill(QStringLiteral("请输入账号"), QStringLiteral("trial01")));
    ASSERT_TRUE(fill(QStringLiteral("请输入密码"), QStringLiteral("123456")));
    ASSERT_TRUE(press(named(QStringLiteral("登录"), QAccessible::Button)));
    ASSERT_NO_FATAL_FAILURE(pressWhenShown(QStringLiteral("残忍拒绝")));
    ASSERT_NO_FATAL_FAILURE(pressWhenShown(QStringLiteral("初级房")));
    ASSERT_NO_FATAL_FAILURE(pressWhenShown(QStringLiteral("北京28好运厅")));

    // The room's guides of a first visit, then the panel's, are pressed away.
    ASSERT_NO_FATAL_FAILURE(pressGuidesUntilShown(QStringLiteral("投注"), QAccessible::Button));
    ASSERT_TRUE(press(named(QStringLiteral("投注"), QAccessible::Button)));
    ASSERT_NO_FATAL_FAILURE(pressGuidesUntilShown(QStringLiteral("投注金额"), QAccessible::EditableText));
    QAccessibleInterface *big = named(QStringLiteral("大 1:2.0"), QAccessible::Button);
    EXPECT_EQ(named(QStringLiteral("1:2.0"), QAccessible::StaticText), nullptr) << "read once, with its rule button";
    ASSERT_TRUE(press(big)) << describeShowing().toStdString();
    EXPECT_TRUE(big->state().selected);
    ASSERT_TRUE(fill(QStringLiteral("投注金额"), QStringLiteral("10")));
    ASSERT_TRUE(press(named(QStringLiteral("投注"), QAccessible::Button)));
    EXPECT_TRUE(waitUntil([] {
        for (QAccessibleInterface *element : showing())
            if (element->role() == QAccessible::Cell && element->text(QAccessible::Name).contains(QStringLiteral("投注类型：大"))
                && element->text(QAccessible::Name).contains(QStringLiteral("金额： 10元宝")))
                return true;
        return false;
    })) << describeShowing().toStdString();
}

// A member signed in from the recharge tab, past the invitation and the
// hub's guide, orders a recharge of 100 through 去支付 and 下一步.
TEST_F(ScreenReaderWalk, ARechargeOrderGoesThroughItsPayButtonByNames)
{
    ASSERT_NO_FATAL_FAILURE(pressWhenShown(QStringLiteral("充值")));
    ASSERT_TRUE(waitUntil([] { return field(QStringLiteral("请输入账号")) != nullptr; })) << describeShowing().toStdString();
    ASSERT_TRUE(fill(QStringLiteral("请输入账号"), QStringLiteral("trial01")));
    ASSERT_TRUE(fill(QStringLiteral("请输入密码"), QStringLiteral("123456")));
    ASSERT_TRUE(press(named(QStringLiteral("登录"), QAccessible::Button)));
    // The invitation and the hub's notice come in either order: the later stands in front.
    ASSERT_NO_FATAL_FAILURE(pressGuidesUntilShown(QStringLiteral("残忍拒绝"), QAccessible::Button));
    ASSERT_TRUE(press(named(QStringLiteral("残忍拒绝"), QAccessible::Button)));
    ASSERT_NO_FATAL_FAILURE(pressGuidesUntilShown(QStringLiteral("去支付"), QAccessible::Button));
    ASSERT_TRUE(press(named(QStringLiteral("去支付"), QAccessible::Button)));
    ASSERT_TRUE(waitUntil([] { return field(QStringLiteral("请输入充值金额")) != nullptr; })) << describeShowing().toStdString();
    ASSERT_TRUE(fill(QStringLiteral("请输入充值金额"), QStringLiteral("100")));
    const qsizetype asked = app_testing::server().requests(recharge_replies::rechargePath).size();
    ASSERT_NO_FATAL_FAILURE(pressWhenShown(QStringLiteral("下一步")));
    ASSERT_TRUE(app_testing::server().waitForRequests(recharge_replies::rechargePath, int(asked) + 1));
    EXPECT_EQ(app_testing::server().requests(recharge_replies::rechargePath).last().query.queryItemValue(QStringLiteral("amount")),
              QStringLiteral("100"));
    ASSERT_TRUE(testing_support::waitUntilAnswered());
}

// A guest's service button opens the service chat, whose first message, the
// desk's welcome, is read.
TEST_F(ScreenReaderWalk, TheServiceChatsFirstMessageIsRead)
{
    ASSERT_NO_FATAL_FAILURE(pressWhenShown(QStringLiteral("客服")));
    EXPECT_TRUE(waitUntil([] { return named(QStringLiteral("您好，请问有什么可以帮您？"), QAccessible::StaticText) != nullptr; },
                          20000))
        << describeShowing().toStdString();
}
