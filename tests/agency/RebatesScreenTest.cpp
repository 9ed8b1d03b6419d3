/*
 * Tests the rebate records screen: tabs for the enabled levels, a paged record list behind each,
 * the customer service button and the link to the rules page. The level states arrive first and
 * decide which tabs show, which is selected and whose records are asked. The record requests then
 * run side by side, so the tests wait for a list's own state and compare requests without regard
 * to order. Replies and hooks are set before the screen is opened; replacing a reply afterwards
 * steers the next pull.
 */
#include "agency/BackWaterRule.h"
#include "agency/backWaterCell.h"
#include "agency/backwaterVC.h"
#include "platform/core/NotificationCenter.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/ProgressHud.h"
#include "tests/agency/RebateScreens.h"

#include <QMap>

namespace {

using rebate_replies::levelState;
using rebate_replies::levelStatesPath;
using rebate_replies::recordsPath;

// Indexed by level - 1, as levels count from 1.
const QString levelNames[] = {QStringLiteral("初级房"), QStringLiteral("中级房"), QStringLiteral("高级房")};

class RebatesScreenTest : public RebateScreenTest {
protected:
    // Serves the records of each level (by ctype) from `records` and the level states `states`.
    void serve(const QJsonArray &states, const QJsonObject &records = {})
    {
        rebate_replies::serve(server, QJsonObject{{"levels", states}, {"records", records}});
    }
    backwaterVC *open()
    {
        auto *screen = new backwaterVC;
        push(screen);
        return screen;
    }
    // The bar title stays hidden until the level states are in, so its appearance marks that
    // moment. The records may still be on their way.
    static bool levelsArrived(backwaterVC *screen) { return !screen->barTitle()->isHidden(); }
    static int rows(backwaterVC *screen, int level) { return screen->listOf(level)->numberOfRows(0); }
};

}  // namespace

TEST_F(RebatesScreenTest, EachEnabledLevelHasItsTabPlacedAndTheLowestIsSelected)
{
    // Offsets are measured from the middle, with neighbouring tabs 94 apart and the group centred:
    // one tab sits at 0, two at -47 and 47, three at -94, 0 and 94. State 2 counts as disabled
    // like 0, and type 4 gets no tab although its state is 1. With no level enabled the selection
    // still falls on 1.
    const struct {
        const char *what;
        QJsonArray states;
        QList<int> shown;
        QMap<int, qreal> offsets;
        int selected;
        QStringList ctypes;
    } cases[] = {
        {"level 3 alone", {levelState(1, 0, "初级房"), levelState(2, 0, "中级房"), levelState(3, 1, "高级房")},
         {3}, {{3, 0}}, 3, {"3"}},
        {"levels 2 and 3", {levelState(3, 1, "高级房"), levelState(2, 1, "中级房"), levelState(1, 0, "初级房")},
         {2, 3}, {{2, -47}, {3, 47}}, 2, {"3", "2"}},
        {"all three", {levelState(1, 1, "初级房"), levelState(2, 1, "中级房"), levelState(3, 1, "高级房")},
         {1, 2, 3}, {{1, -94}, {2, 0}, {3, 94}}, 1, {"1", "2", "3"}},
        {"all disabled", {levelState(1, 0, "初级房"), levelState(2, 2, "中级房"), levelState(3, 0, "高级房")},
         {}, {}, 1, {}},
        {"a type 4", {levelState(4, 1, "其他"), levelState(1, 1, "初级房")}, {1}, {{1, 0}}, 1, {"1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Starts the case with a fresh server, since the request checks below must not see what an
        // earlier case asked.
        server.clear();
        serve(c.states);
        backwaterVC *screen = open();
        EXPECT_FALSE(screen->listOf(1)->isUserInteractionEnabled()) << "waiting for the levels";
        ASSERT_TRUE(testing_support::waitUntil([&] { return levelsArrived(screen); }));
        // The bar title shows before the records are answered; this second wait lets the record
        // requests finish before they are counted.
        ASSERT_TRUE(testing_support::waitUntilAnswered());
        for (int level = 1; level <= 3; ++level) {
            SCOPED_TRACE(level);
            const bool shown = c.shown.contains(level);
            EXPECT_EQ(!screen->tabOf(level)->isHidden(), shown);
            if (shown)
                EXPECT_EQ(screen->tabOf(level)->title(), levelNames[level - 1]);
            if (c.offsets.contains(level))
                EXPECT_EQ(screen->tabPosition(level), c.offsets[level]);
            // Holds for the case without enabled levels too: list 1 is then visible although its
            // tab is hidden.
            EXPECT_EQ(!screen->listOf(level)->isHidden(), level == c.selected);
            EXPECT_EQ(screen->tabOf(level)->titleColor(),
                      level == c.selected ? Color::rgb(59, 133, 255) : Color::rgb(51, 51, 51));
            EXPECT_TRUE(screen->listOf(level)->isUserInteractionEnabled());
        }
        EXPECT_EQ(screen->selectedLevel(), c.selected);
        // Counts the enabled levels that have a tab, so the type 4 case gives 1 and the
        // all-disabled case 0.
        EXPECT_EQ(screen->pulsNum(), c.shown.size());
        // Each enabled level once; the requests run side by side, so they arrive in any order.
        QStringList askedTypes = asked(recordsPath, "ctype");
        QStringList expectedTypes = c.ctypes;
        askedTypes.sort();
        expectedTypes.sort();
        EXPECT_EQ(askedTypes, expectedTypes);
        for (const RecordedRequest &request : server.requests(recordsPath)) {
            EXPECT_EQ(request.query.queryItemValue("page"), QStringLiteral("1"));
            EXPECT_EQ(request.query.queryItemValue("memberid"), QStringLiteral("1001"));
        }
        navigation->popToRootViewController(false);
    }
}

TEST_F(RebatesScreenTest, TwoTabsShowTheirOwnRecordsAndTheEmptyOneSaysSo)
{
    // Level 1 has four records and level 2 an empty list, so one screen covers both a filled and
    // an empty tab; level 3 is disabled.
    serve({levelState(1, 1, "初级房"), levelState(2, 1, "中级房"), levelState(3, 0, "高级房")},
          QJsonObject{{"1", rebate_replies::dayRecords(1, 4)}, {"2", QJsonArray()}});
    backwaterVC *screen = open();
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen, 1) == 4; }));
    // No row appears for an empty answer, so the wait looks at the list's state: NoRecords tells
    // an answered empty list from one still loading.
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return screen->recordsOf(2).recordsState() == RebateRecordList::RecordsState::NoRecords; }));
    screen->view()->layoutIfNeeded();
    EXPECT_TRUE(screen->emptyLabelOf(1)->isHidden());
    EXPECT_TRUE(screen->emptyLabelOf(2)->isHidden()) << "shown only on its own tab";
    auto *cell = qobject_cast<backWaterCell *>(screen->tableViewPri()->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->dateM()->text(), QStringLiteral("2026-11-30"));
    EXPECT_EQ(cell->jieguoLab()->text(), QStringLiteral("满足"));
    EXPECT_EQ(cell->biliLab()->text(), QStringLiteral("回水 1%"));
    EXPECT_EQ(cell->fanshuiLab()->text(), QStringLiteral("8.05 元"));  // (1010 - 205) × 0.01
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("rebates_two_tabs")).isEmpty());

    // Switching tabs swaps the visible list and lets the empty label of level 2 show. Its state
    // was settled before the tap, so nothing has to be waited for.
    ASSERT_TRUE(view_testing::tap(screen->zhongjiBut()));
    EXPECT_EQ(screen->selectedLevel(), 2);
    EXPECT_TRUE(screen->tableViewPri()->isHidden());
    EXPECT_FALSE(screen->emptyLabelOf(2)->isHidden());
    EXPECT_EQ(screen->emptyLabelOf(2)->text(), QStringLiteral("暂无回水记录"));
    EXPECT_TRUE(screen->emptyLabelOf(1)->isHidden());
}

TEST_F(RebatesScreenTest, APullDownAnsweredWithNoPagesClearsTheRows)
{
    serve({levelState(1, 1, "初级房")}, QJsonObject{{"1", rebate_replies::dayRecords(1, 7)}});
    backwaterVC *screen = open();
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen, 1) == 7; }));

    // Seven records are taken as the last page, so the pull ends in NoMoreData at once and the
    // request count stays at 1. The wait before the count would bring a wrongly sent request to
    // light.
    pullUp(screen->tableViewPri());
    EXPECT_EQ(screen->footerOf(1)->state(), RefreshControl::State::NoMoreData) << "a page of 7 is the last";
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_EQ(server.requests(recordsPath).size(), 1);

    // The reply contradicts itself on purpose: zero pages, yet two records. The page count wins,
    // so the seven old rows go and the two new ones are not shown.
    server.on("GET", recordsPath,
              FakeReply::json(QJsonObject{{"flag", "1"}, {"pages", 0}, {"result", rebate_replies::dayRecords(1, 2)}}));
    pullDown(screen->tableViewPri());
    ASSERT_TRUE(server.waitForRequests(recordsPath, 2));
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen, 1) == 0; }));
    EXPECT_FALSE(screen->wushujuLab2()->isHidden());
    EXPECT_EQ(screen->wushujuLab2()->text(), QStringLiteral("暂无回水记录"));
    // The header must leave its refreshing state even when the answer brings no rows.
    EXPECT_EQ(screen->headerOf(1)->state(), RefreshControl::State::Idle);
}

TEST_F(RebatesScreenTest, ARefusedPageKeepsTheRecordsAndEndsThePaging)
{
    // Ten records leave room for a further page, unlike the seven in the test above, so the pull
    // up does send a second request.
    serve({levelState(1, 1, "初级房")}, QJsonObject{{"1", rebate_replies::dayRecords(1, 10)}});
    backwaterVC *screen = open();
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen, 1) == 10; }));
    server.on("GET", recordsPath, FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "x"}}));
    pullUp(screen->tableViewPri());
    ASSERT_TRUE(server.waitForRequests(recordsPath, 2));
    // A refusal leaves the row count at 10, so the rows cannot tell when the answer has come; the
    // end of loading can.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !screen->recordsOf(1).isLoading(); }));
    EXPECT_EQ(rows(screen, 1), 10);
    EXPECT_TRUE(screen->wushujuLab2()->isHidden());
    // After the refusal a further pull finds the paging closed, while the ten rows already loaded
    // stay in place.
    pullUp(screen->tableViewPri());
    EXPECT_EQ(screen->footerOf(1)->state(), RefreshControl::State::NoMoreData);
}

TEST_F(RebatesScreenTest, TheServiceIconTurnsRedWhileShownAndIsChosenAgainOnEachAppearance)
{
    serve({levelState(1, 1, "初级房")});
    backwaterVC *screen = open();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    EXPECT_EQ(Images::nameOf(screen->rightMenuImgView()->image()), QStringLiteral("nav_kefu"));
    // One observer while visible, none while covered. A second registration on reappearing, or one
    // left behind, would change this count.
    EXPECT_EQ(center.observerCount(QStringLiteral("haveMessageNotification")), 1);
    center.post(QStringLiteral("haveMessageNotification"));
    EXPECT_EQ(Images::nameOf(screen->rightMenuImgView()->image()), QStringLiteral("nav_kefu_hongdian"));

    navigation->pushViewController(new ViewController, false);
    EXPECT_EQ(center.observerCount(QStringLiteral("haveMessageNotification")), 0) << "observed only while visible";
    navigation->popViewController(false);
    EXPECT_EQ(Images::nameOf(screen->rightMenuImgView()->image()), QStringLiteral("nav_kefu"))
        << "no message waits in the app state";
    // Setting the flag alone does not touch the icon. Covering the screen and coming back makes it
    // read the state again; the fixture resets the flag afterwards.
    AppState::shared()->isHaveKeFuMessage = true;
    navigation->pushViewController(new ViewController, false);
    navigation->popViewController(false);
    EXPECT_EQ(Images::nameOf(screen->rightMenuImgView()->image()), QStringLiteral("nav_kefu_hongdian"));
}

TEST_F(RebatesScreenTest, TheServiceButtonRunsTheInstalledEntryAndWithoutOneOpensNothing)
{
    serve({levelState(1, 1, "初级房")});
    // Opened while the hooks are still as at launch, so the screen gets no hud and the tap leaves
    // the stack as it was.
    backwaterVC *bare = open();
    EXPECT_EQ(bare->hud(), nullptr);
    ASSERT_TRUE(view_testing::tap(navButton(QStringLiteral("nav_kefu"))));
    EXPECT_TRUE(view_testing::findViews([](View *v) { return qobject_cast<ProgressHud *>(v) != nullptr; }).isEmpty());
    EXPECT_EQ(navigation->topViewController(), bare);

    QList<ViewController *> hosts;
    QList<ProgressHud *> huds;
    // Must be installed before the next screen is opened, because the hud is already expected on
    // it right after opening. The earlier screen stays below in the stack without one.
    AppHooks::installed().rebatesCustomerService.initHub = [](View *view) { return new ProgressHud(view); };
    AppHooks::installed().rebatesCustomerService.open = [&](ViewController *host, ProgressHud *hud) {
        hosts << host;
        huds << hud;
    };
    backwaterVC *screen = open();
    ASSERT_TRUE(screen->hud());
    EXPECT_EQ(screen->hud()->superview(), screen->view());
    ASSERT_TRUE(view_testing::tap(navButton(QStringLiteral("nav_kefu"))));
    // The host also shows that the tap reached the new screen and not the earlier one, which has a
    // button with the same picture.
    EXPECT_EQ(hosts, QList<ViewController *>{screen});
    EXPECT_EQ(huds, QList<ProgressHud *>{screen->hud()});
}

TEST_F(RebatesScreenTest, TheRulesLinkHandsOverTheLevelStates)
{
    // The disabled level 2 is handed over as well: the rules page gets the array unchanged, with
    // the enabled count of 2 beside it, and does its own filtering.
    const QJsonArray states = {levelState(1, 1, "初级房"), levelState(2, 0, "中级房"), levelState(3, 1, "高级房")};
    serve(states);
    backwaterVC *screen = open();
    ASSERT_TRUE(testing_support::waitUntil([&] { return levelsArrived(screen); }));
    ASSERT_TRUE(view_testing::tap(screen->huishuiButton()));
    ASSERT_TRUE(testing_support::waitUntil([&] { return qobject_cast<BackWaterRule *>(navigation->topViewController()); }));
    auto *rules = qobject_cast<BackWaterRule *>(navigation->topViewController());
    EXPECT_EQ(rules->stateArr(), states);
    EXPECT_EQ(rules->pulsNum(), 2);
    ASSERT_TRUE(testing_support::waitUntil([&] { return rules->isComplete(); }));
    EXPECT_EQ(server.requests(levelStatesPath).size(), 1) << "the rules ask no level states of their own";
    EXPECT_EQ(screen->huishuiButton()->attributedTitle().string(), QStringLiteral("回水规则是什么？"));
}
