/*
 * Drives the rules page against a fake operator and checks what it asks, in which order, and what
 * it then shows. A page takes its level states from the server or from the caller, asks one rate
 * list per enabled level beside the conditions, and turns complete once the answers are in. The
 * first fixture builds the server, window and navigation stack; the second adds a full set of
 * replies and helpers on top. Replies must be registered before the page is pushed, and a wait
 * must come before what the answers change is checked.
 */
#include "agency/BackWaterRule.h"

#include "Common/AppHooks.h"
#include "agency/RuleCell.h"
#include "tests/fixtures/RebateReplies.h"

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
#include <QAccessible>

namespace {

const QString levelStatesPath = QStringLiteral("/api/Betting/GetReturnWaterState");

// Two of these four count as enabled. Type 2 has state 0; type 4 has state 1 but is no level the
// page lists; the third row carries its numbers as strings and must be read like the others. That
// leaves 初级房 and 高级房.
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
        // A process-wide switch, so TearDown has to turn it off again for the tests that follow.
        Animation::setInstant(true);
        ASSERT_TRUE(server.listen());
        server.useAsServer();
        navigation = new NavigationController(new ViewController);
        Window::key()->setRootViewController(navigation);
        Window::key()->show();
    }
    void TearDown() override
    {
        // The key window outlives the test, while the server is a member destroyed after TearDown
        // returns. Taking the stack out here keeps the window from holding this test's screens
        // when the server is gone.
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
    // Checked straight after the push, with no wait between, so the page is still without its
    // levels.
    EXPECT_FALSE(rules->tishiLab3()->isHidden());
    ASSERT_TRUE(testing_support::waitUntil([&] { return rules->isComplete(); }));
    EXPECT_EQ(rules->pulsNum(), 2);
    EXPECT_EQ(rules->typeNameArr(), (QStringList{"初级房", "高级房"}));
    EXPECT_TRUE(view_testing::findLabel(QStringLiteral("高级房回水比例说明:")));
    EXPECT_TRUE(rules->tishiLab3()->isHidden());

    // The back button is found by its accessible name. Asserting exactly one match first makes
    // sure the tap cannot land on a second button of the same name.
    const QList<View *> back = view_testing::findViews(
        [](View *view) { return qobject_cast<Button *>(view) && QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name) == QStringLiteral("返回"); });
    ASSERT_EQ(back.size(), 1);
    ASSERT_TRUE(view_testing::tap(back.first()));
    EXPECT_EQ(navigation->topViewController(), navigation->viewControllers().first());
}

TEST_F(BackWaterRuleTest, HandedLevelsOrRefusedItAsksNothingMoreAndWaits)
{
    auto *handed = new BackWaterRule;
    // Both values are set before the push, because the page decides on appearing whether it still
    // has to ask for the levels. The count is handed over separately and matches the two enabled
    // rows.
    handed->setStateArr(levelStates);
    handed->setPulsNum(2);
    navigation->pushViewController(handed, false);
    EXPECT_EQ(handed->typeNameArr().size(), 2);
    // An empty request list proves something only after the outstanding traffic has settled;
    // checked earlier, a late request would go unnoticed.
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_TRUE(server.requests(levelStatesPath).isEmpty());

    // A refusal that carries a message leaves the list of names empty and the waiting label up.
    // The server keeps its record across both pages, so waiting for one request here relies on the
    // first page having made none.
    server.on("GET", levelStatesPath, FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "x"}}));
    auto *refused = new BackWaterRule;
    navigation->pushViewController(refused, false);
    ASSERT_TRUE(server.waitForRequests(levelStatesPath, 1));
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_TRUE(refused->typeNameArr().isEmpty());
    EXPECT_FALSE(refused->tishiLab3()->isHidden()) << "the page stays waiting";
}

namespace {

using rebate_replies::tier;

// Adds a whole data set to the base fixture, so a test can open a page that completes and then
// replace single replies.
class BackWaterRulePageTest : public BackWaterRuleTest {
protected:
    void SetUp() override
    {
        // The base must run first: it starts the server that the replies below are registered on.
        BackWaterRuleTest::SetUp();
        // Tiers are keyed by the type of the rate list, not by the level: level 1 reads "3", level
        // 2 reads "2" and level 3 reads "4". The levels come in descending order to show that the
        // page keeps the order it is given, and numbers are mixed with numeric strings to cover
        // both forms.
        rebate_replies::serve(
            server, QJsonObject{{"levels", QJsonArray{rebate_replies::levelState(3, 1, "高级房"),
                                                      rebate_replies::levelState(2, 0, "中级房"),
                                                      rebate_replies::levelState(1, 1, "初级房")}},
                                {"tiers", QJsonObject{{"4", QJsonArray{tier(0, 1000, "0.02"), tier("1000", "5000", 0)}},
                                                      {"3", QJsonArray{tier("0", "1000", "0.015"), tier(1000, 10000.6, 0.03),
                                                                       tier(10000.6, 50000, "0.05")}},
                                                      {"2", QJsonArray{tier(0, 1, 0.01)}}}},
                                {"conditions", QJsonObject{{"return_water_num", 10}, {"return_water_combine_rate", "60"}}}});
    }
    void TearDown() override
    {
        // A hook installed by a test may capture that test's locals by reference, and those are
        // gone by now, so the hooks are reset before the screens are taken down.
        AppHooks::installed() = AppHooks();
        BackWaterRuleTest::TearDown();
    }
    // Takes a page prepared by the caller or makes a fresh one. It uses EXPECT because a fatal
    // ASSERT cannot stand in a function that returns a value, so after a timeout the caller still
    // goes on with an incomplete page. The layout pass brings the frames up to date before they
    // are compared.
    BackWaterRule *openComplete(BackWaterRule *rules = new BackWaterRule)
    {
        navigation->pushViewController(rules, false);
        EXPECT_TRUE(testing_support::waitUntil([&] { return rules->isComplete(); }));
        rules->view()->layoutIfNeeded();
        return rules;
    }
    // Sorted: the lists are asked at once, so they reach the server in either order.
    QStringList askedRateTypes() const
    {
        QStringList types;
        for (const RecordedRequest &request : server.requests(rebate_replies::rateListPath))
            types << request.query.queryItemValue("type");
        types.sort();
        return types;
    }
};

}  // namespace

TEST_F(BackWaterRulePageTest, FromTheOddsSheetItAsksTheLevelsThenOneSectionPerEnabledLevelInTheirOrder)
{
    BackWaterRule *rules = openComplete();
    // The levels come before the rate lists they name; the conditions, asked
    // beside the levels, may reach the server before them.
    QStringList paths;
    for (const RecordedRequest &request : server.requests())
        paths << request.path;
    // indexOf gives -1 for a path that was not asked. The assertion on the levels rules that out
    // for them, and the comparison after it then also fails if no rate list was asked, as -1 is
    // not greater than 0 or more.
    const qsizetype levels = paths.indexOf(levelStatesPath);
    ASSERT_GE(levels, 0);
    EXPECT_GT(paths.indexOf(rebate_replies::rateListPath), levels) << paths.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(askedRateTypes(), (QStringList{"3", "4"}));
    EXPECT_EQ(rules->typeArr(), (QStringList{"3", "1"}));
    EXPECT_EQ(rules->typeNameArr(), (QStringList{"高级房", "初级房"}));
    TableView *table = rules->tableNew();
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRows(0), 2);
    EXPECT_EQ(table->numberOfRows(1), 3);
    // A section header takes 60 and a row 36: 2 × 60 + 5 × 36 = 300. The text below then starts at
    // 300 + 180 = 480, and the content ends at 300 + 310 = 610.
    EXPECT_EQ(rules->tableNewHeight(), 2 * 60 + 5 * 36);
    EXPECT_EQ(table->frame().height(), rules->tableNewHeight());
    EXPECT_EQ(rules->CTText()->frame().y(), rules->tableNewHeight() + 180);
    EXPECT_EQ(rules->contentHei(), rules->tableNewHeight() + 310);
    EXPECT_TRUE(rules->tishiLab3()->isHidden());
    for (Label *shown : {rules->zhuLab(), rules->biLab(), rules->tiLab(), rules->shuaLab(), rules->tiaoLab()})
        EXPECT_FALSE(shown->isHidden());
    EXPECT_EQ(rules->zhuLab()->text(), QStringLiteral("①当天下注满 10 期;"));
    EXPECT_EQ(rules->biLab()->text(), QStringLiteral("②组合比例不低于60%;"));

    // Shows how the cells format their values: a rate of 0.02 reads 2%, a rate of 0 reads 无, and
    // 0.015 reads 1%, without its half percent. A bound of 10000.6 is rounded to 10001.
    const struct {
        int section, row;
        const char *band, *rate;
    } rows[] = {{0, 0, "0~1000", "2%"}, {0, 1, "1000~5000", "无"}, {1, 0, "0~1000", "1%"}, {1, 1, "1000~10001", "3%"}};
    for (const auto &r : rows) {
        auto *cell = qobject_cast<RuleCell *>(table->cellForRow({r.section, r.row}));
        ASSERT_TRUE(cell) << r.section << r.row;
        EXPECT_EQ(cell->moneyL()->text(), QString::fromUtf8(r.band));
        EXPECT_EQ(cell->ruleL()->text(), QString::fromUtf8(r.rate));
    }
    EXPECT_TRUE(view_testing::findLabel(QStringLiteral("高级房回水比例说明:")));
    EXPECT_TRUE(view_testing::findLabel(QStringLiteral("初级房回水比例说明:")));
    EXPECT_FALSE(view_testing::findLabel(QStringLiteral("获取失败")));
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("rebate_rules")).isEmpty());
}

TEST_F(BackWaterRulePageTest, HandedTheLevelsItAsksOnlyTheirRatesAndTheConditions)
{
    auto *rules = new BackWaterRule;
    // Levels 1 and 2 map to the lists "3" and "2". Those hold three tiers and one, which gives the
    // four rows in the height: 2 × 60 + 4 × 36 = 264.
    rules->setStateArr({rebate_replies::levelState(1, 1, "初级房"), rebate_replies::levelState(2, 1, "中级房")});
    rules->setPulsNum(2);
    openComplete(rules);
    EXPECT_TRUE(server.requests(levelStatesPath).isEmpty());
    EXPECT_EQ(askedRateTypes(), (QStringList{"2", "3"}));
    EXPECT_EQ(server.requests(rebate_replies::conditionsPath).size(), 1);
    EXPECT_EQ(rules->tableNewHeight(), 2 * 60 + 4 * 36);
}

// Whether the failing list is dropped or refused, the page still completes, and the level keeps
// its header with no rows under it.
TEST_F(BackWaterRulePageTest, ALostOrRefusedRateListCountsAsAnEmptyLevel)
{
    // A dropped connection shows the failure text on each of the three levels. A refusal shows it
    // on level 2 but not on level 1, so the two kinds of failure are listed apart.
    const struct {
        const char *what;
        int level;
        FakeReply reply;
        bool failureShown;
    } cases[] = {
        {"level 1 lost", 1, FakeReply::drop(), true},
        {"level 2 lost", 2, FakeReply::drop(), true},
        {"level 3 lost", 3, FakeReply::drop(), true},
        {"level 2 refused", 2, FakeReply::json(QJsonObject{{"flag", 0}}), true},
        {"level 1 refused", 1, FakeReply::json(QJsonObject{{"flag", 0}}), false},
    };
    // Indexed by level - 1; gives the rate list type that the level asks for.
    const QString types[] = {"3", "2", "4"};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Copied so that the handler, which runs later while the page waits, holds its own values
        // and does not lean on the loop's variables.
        const FakeReply failing = c.reply;
        const QString failingType = types[c.level - 1];
        server.on("GET", rebate_replies::rateListPath, [failing, failingType](const RecordedRequest &request) {
            if (request.query.queryItemValue("type") == failingType)
                return failing;
            return FakeReply::json(QJsonObject{{"flag", 1}, {"result", QJsonArray{tier(0, 1000, "0.01")}}});
        });
        auto *rules = new BackWaterRule;
        // The second level has to differ from the failing one: level % 3 + 1 turns 1 into 2, 2
        // into 3 and 3 into 1. The failing level is handed first, so it is section 0.
        rules->setStateArr({rebate_replies::levelState(c.level, 1, "失败房"), rebate_replies::levelState(c.level % 3 + 1, 1, "正常房")});
        rules->setPulsNum(2);
        openComplete(rules);
        EXPECT_EQ(rules->tableNew()->numberOfRows(0), 0);
        EXPECT_EQ(rules->tableNew()->numberOfRows(1), 1);
        EXPECT_EQ(rules->tableNewHeight(), 2 * 60 + 36);
        EXPECT_EQ(rules->failureText(c.level), c.failureShown ? QStringLiteral("获取失败") : QString());
        EXPECT_EQ(view_testing::findLabel(QStringLiteral("获取失败")) != nullptr, c.failureShown);
        // Takes the page away before the next case, whose search for the failure label would
        // otherwise risk finding this page's.
        navigation->popToRootViewController(false);
    }
}

TEST_F(BackWaterRulePageTest, FailedLevelStatesSaySoAndNoEnabledLevelCompletesEmpty)
{
    // Refused and dropped level states end alike: the waiting label changes its text to the
    // failure and stays up, and the page does not count as complete.
    for (FakeReply reply : {FakeReply::json(QJsonObject{{"flag", 0}}), FakeReply::drop()}) {
        server.on("GET", levelStatesPath, reply);
        auto *rules = new BackWaterRule;
        navigation->pushViewController(rules, false);
        ASSERT_TRUE(testing_support::waitUntil([&] { return rules->tishiLab3()->text() == QStringLiteral("获取失败"); }));
        EXPECT_FALSE(rules->tishiLab3()->isHidden());
        EXPECT_FALSE(rules->isComplete());
        navigation->popToRootViewController(false);
    }
    // With the one level disabled there is nothing to ask rates for, so the page completes with no
    // sections and a height of 0 instead of waiting on.
    server.on("GET", levelStatesPath,
              FakeReply::json(QJsonObject{{"flag", 1}, {"result", QJsonArray{rebate_replies::levelState(1, 0, "初级房")}}}));
    BackWaterRule *rules = openComplete();
    EXPECT_EQ(rules->tableNew()->numberOfSections(), 0);
    EXPECT_EQ(rules->tableNewHeight(), 0);
    EXPECT_TRUE(rules->tishiLab3()->isHidden());
    EXPECT_TRUE(server.requests(rebate_replies::rateListPath).isEmpty());
}

TEST_F(BackWaterRulePageTest, TheRuleTextsLinkOpensTheAccountRecords)
{
    BackWaterRule *rules = openComplete();
    QList<ViewController *> from;
    AppHooks::installed().openAccountRecords = [&](ViewController *screen) { from << screen; };
    view_testing::saveShot(QStringLiteral("rebate_rules_link"));  // draws the text, placing its link
    CTTextDisplayView *text = rules->CTText();
    ASSERT_FALSE(text->keyAttributeDict().isEmpty());
    // The link's first rectangle is in the text view's own coordinates and must be converted
    // before tapAt can use its centre. It exists only once the text has been drawn, hence the
    // screenshot above.
    const QRectF link = text->convertRect(text->keyAttributeDict().begin().value().first(), nullptr);
    view_testing::tapAt(link.center());
    EXPECT_EQ(from, QList<ViewController *>{rules});
}
