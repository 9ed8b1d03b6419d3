// The local run walked as a screen-reader user walks it: every control found
// by the name a sighted member reads, pressed through its accessibility
// action, fields filled through their text; no pointer and no view tree.
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/UserManager.h"
#include "Common/XMPPManager.h"
#include "app/AppDelegate.h"
#include "platform/core/Clock.h"
#include "platform/core/UserDefaults.h"
#include "platform/outside/CustomerServiceClient.h"
#include "tests/app/AppTestServer.h"
#include "tests/app/LocalRun.h"
#include "tests/app/ScreenReading.h"
#include "tests/fixtures/RechargeReplies.h"
#include "tests/fixtures/local/LocalOperator.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAccessibleInterface>
#include <QTimeZone>

using namespace screen_reading;
using testing_support::waitUntil;

namespace {

class ScreenReaderWalk : public ::testing::Test {
protected:
    static void SetUpTestSuite() { chat = new ProsodyFixture(ProsodyFixture::LocalRun{}); }
    static void TearDownTestSuite()
    {
        delete chat;
        chat = nullptr;
    }
    void SetUp() override
    {
        app_testing::launchApp();
        AppState::shared()->networkStatus = QStringLiteral("WiFi");
        Common::loginQuit();
        atTheStartOfANoonIssue();
        local_run::start(*chat, local);
    }
    void TearDown() override
    {
        CustomerServiceClient::shared().logout(true);
        local_run::forgetSettings();
        XMPPManager::sharedManager()->disconnect();
        Common::loginQuit();
        app_testing::server().clear();
        Clock::setSource({});
        app_testing::rebuildRoot();
    }

    // The clock runs from two seconds into the issue of 12:00, Beijing time,
    // so that 北京28 is on sale and its issue takes bets for the whole walk.
    static void atTheStartOfANoonIssue()
    {
        const QTimeZone beijing(8 * 3600);
        const qint64 real = QDateTime::currentMSecsSinceEpoch();
        const QDateTime noon(QDateTime::fromMSecsSinceEpoch(real, beijing).date(), QTime(12, 0, 2), beijing);
        const qint64 offset = noon.toMSecsSinceEpoch() - real;
        Clock::setSource([offset] { return QDateTime::currentMSecsSinceEpoch() + offset; });
    }

    // Presses the button `name` once it shows.
    static void pressWhenShown(const QString &name)
    {
        ASSERT_TRUE(waitUntil([&name] { return named(name, QAccessible::Button) != nullptr; }, 20000))
            << describeShowing().toStdString();
        ASSERT_TRUE(press(named(name, QAccessible::Button)));
    }

    // Presses what stands in the window's middle (a guide) until `name` shows.
    static void pressGuidesUntilShown(const QString &name, QAccessible::Role role)
    {
        for (int guides = 0; guides < 3; ++guides) {
            ASSERT_TRUE(waitUntil([&] { return named(name, role) || pressableInTheMiddle(); }, 20000))
                << describeShowing().toStdString();
            if (named(name, role))
                return;
            ASSERT_TRUE(press(pressableInTheMiddle()));
            ASSERT_TRUE(testing_support::waitUntilAnswered());
        }
        ASSERT_NE(named(name, role), nullptr) << describeShowing().toStdString();
    }

    inline static ProsodyFixture *chat = nullptr;
    LocalOperator local;  // answers until the case's server is cleared
};

}  // namespace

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
    ASSERT_NO_FATAL_FAILURE(pressWhenShown(QStringLiteral("残忍拒绝")));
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
