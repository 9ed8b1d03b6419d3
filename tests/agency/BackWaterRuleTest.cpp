#include "agency/BackWaterRule.h"

#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString levelStatesPath = QStringLiteral("/api/Betting/GetReturnWaterState");

const QJsonArray levelStates = {
    QJsonObject{{"level_type", 1}, {"rule_state", 1}, {"level_name", "初级房"}},
    QJsonObject{{"level_type", 2}, {"rule_state", 0}, {"level_name", "中级房"}},
    QJsonObject{{"level_type", "3"}, {"rule_state", "1"}, {"level_name", "高级房"}},
    QJsonObject{{"level_type", 4}, {"rule_state", 1}, {"level_name", "其他"}},
};

class BackWaterRuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        ASSERT_TRUE(server.listen());
        server.useAsServer();
        navigation = new NavigationController(new ViewController);
        Window::key()->setRootViewController(navigation);
        Window::key()->show();
    }
    void TearDown() override
    {
        Window::key()->setRootViewController(nullptr);
        Animation::setInstant(false);
    }

    FakeOperator server;
    NavigationController *navigation = nullptr;
};

}  // namespace

TEST_F(BackWaterRuleTest, HandedNoLevelsItAsksForThemAndListsTheEnabledOnes)
{
    server.on("GET", levelStatesPath, FakeReply::json(QJsonObject{{"flag", 1}, {"result", levelStates}}));
    auto *rules = new BackWaterRule;
    navigation->pushViewController(rules, false);
    EXPECT_FALSE(rules->tishiLab3()->isHidden());
    ASSERT_TRUE(testing_support::waitUntil([&] { return rules->pulsNum() == 2; }));
    EXPECT_EQ(rules->typeNameArr(), (QStringList{"初级房", "高级房"}));
    EXPECT_TRUE(view_testing::findLabel(QStringLiteral("高级房回水比例说明:")));
    EXPECT_TRUE(rules->tishiLab3()->isHidden());

    const QList<View *> back = view_testing::findViews(
        [](View *view) { return qobject_cast<Button *>(view) && view->accessibleName() == QLatin1String("back"); });
    ASSERT_EQ(back.size(), 1);
    ASSERT_TRUE(view_testing::tap(back.first()));
    EXPECT_EQ(navigation->topViewController(), navigation->viewControllers().first());
}

TEST_F(BackWaterRuleTest, HandedLevelsOrRefusedItAsksNothingMoreAndWaits)
{
    auto *handed = new BackWaterRule;
    handed->setStateArr(levelStates);
    handed->setPulsNum(2);
    navigation->pushViewController(handed, false);
    EXPECT_EQ(handed->typeNameArr().size(), 2);
    testing_support::spin(200);
    EXPECT_TRUE(server.requests(levelStatesPath).isEmpty());

    server.on("GET", levelStatesPath, FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "x"}}));
    auto *refused = new BackWaterRule;
    navigation->pushViewController(refused, false);
    ASSERT_TRUE(server.waitForRequests(levelStatesPath, 1));
    testing_support::spin(200);
    EXPECT_TRUE(refused->typeNameArr().isEmpty());
    EXPECT_FALSE(refused->tishiLab3()->isHidden()) << "the page stays waiting";
}
