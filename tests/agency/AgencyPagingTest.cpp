/*
 * Runs the same paging scenarios over three agency lists: rebates, subordinates and income. Each
 * list is described by a PagedScreen whose functions hide the differences between the screens, so
 * a scenario is written once and loops over them. A scenario fills pages with the reply for each
 * page number, opens the screen, pulls for more and compares the row count with the page numbers
 * the server was asked for. Between lists restart() brings back the bare stack and an empty
 * server.
 */
#include "agency/IncomeAnalysisVC.h"
#include "agency/LowerUserVC.h"
#include "agency/backwaterVC.h"
#include "tests/agency/RebateScreens.h"

#include <functional>

namespace {

// One paged list of the agency's screens, as a member pages it.
struct PagedScreen {
    const char *name;
    QString path;
    // Makes a new screen for each run; the accessors below cast to the concrete class, so they may
    // only be given a screen made by the same entry.
    std::function<ViewController *()> make;
    std::function<TableView *(ViewController *)> table;
    std::function<RefreshFooter *(ViewController *)> footer;
    // A pull-down, or a year choice where the screen has no pull-down.
    std::function<void(ViewController *)> freshLoad;
    // Builds the reply for one page with the given number of rows, so a scenario decides whether a
    // page is full, short or empty.
    std::function<QJsonObject(int page, int count)> page;
    // A short or empty page ends the paging; else every pull asks the next page.
    bool endsAtShortPage;
};

// Claims three pages in total whatever it holds. When a list ends after a short page 2, it is
// therefore the row count that ended it and not this figure.
QJsonObject listPage(const QJsonArray &rows) { return QJsonObject{{"flag", 1}, {"result", rows}, {"pages", "3"}}; }

class AgencyPagingTest : public RebateScreenTest {
protected:
    void SetUp() override
    {
        RebateScreenTest::SetUp();
        // The level states are scripted before a screen is opened, so that the reply is ready
        // whenever one asks for it.
        scriptLevels();
    }
    void scriptLevels()
    {
        server.on("GET", rebate_replies::levelStatesPath,
                  FakeReply::json(QJsonObject{
                      {"flag", 1}, {"result", QJsonArray{rebate_replies::levelState(1, 1, QStringLiteral("初级房"))}}}));
    }

    QList<PagedScreen> screens()
    {
        // Serves both screens without a pull-down: the cast gives null for anything but the
        // subordinates, and the income screen is then assumed. A failed ASSERT leaves only this
        // lambda, not the test calling it.
        auto chooseYear = [](ViewController *screen) {
            auto *subordinates = qobject_cast<LowerUserVC *>(screen);
            ASSERT_TRUE(view_testing::tap(subordinates ? subordinates->yearBut()
                                                       : qobject_cast<IncomeAnalysisVC *>(screen)->yearBut()));
            choose(0);
        };
        // The row builders get page * 100, that is 100 for page 1 and 200 for page 2, so the two
        // pages are not built from the same number. Only the subordinates never end at a short
        // page.
        return {
            {"rebates", rebate_replies::recordsPath, [] { return new backwaterVC; },
             [](ViewController *s) { return static_cast<backwaterVC *>(s)->tableViewPri(); },
             [](ViewController *s) { return static_cast<backwaterVC *>(s)->footerOf(1); },
             [this](ViewController *s) { pullDown(static_cast<backwaterVC *>(s)->tableViewPri()); },
             [](int page, int count) { return listPage(rebate_replies::dayRecords(page * 100, count)); }, true},
            {"subordinates", rebate_replies::subordinatesPath, [] { return new LowerUserVC; },
             [](ViewController *s) { return static_cast<LowerUserVC *>(s)->tableXia(); },
             [](ViewController *s) { return static_cast<LowerUserVC *>(s)->refreshFooter(); }, chooseYear,
             [](int page, int count) { return listPage(rebate_replies::subordinates(page * 100, count)); }, false},
            {"income", rebate_replies::incomePath, [] { return new IncomeAnalysisVC; },
             [](ViewController *s) { return static_cast<IncomeAnalysisVC *>(s)->tableV(); },
             [](ViewController *s) { return static_cast<IncomeAnalysisVC *>(s)->refreshFooter(); }, chooseYear,
             [](int page, int count) { return listPage(rebate_replies::incomePeriods(page * 100, count)); }, true},
        };
    }

    ViewController *open(const PagedScreen &list)
    {
        // The replies must be in place before the screen is pushed, since opening it loads page 1.
        // The caller fills pages before this.
        answerPagesOf(list.path);
        ViewController *screen = list.make();
        push(screen);
        return screen;
    }
    static int rows(TableView *table) { return table->numberOfRows(0); }
    // Back to the bare stack and a server that knows only the level states.
    void restart()
    {
        navigation->popToRootViewController(false);
        // Clearing also matters within one list: the first test runs each path twice in a row and
        // both times expects the asked pages to start again from 1. The level states are scripted
        // anew because the clear removes them.
        server.clear();
        scriptLevels();
    }
};

}  // namespace

// Ten rows make a full page. With 3 rows on page 2 the table ends at 13, with none it stays at 10,
// and the second pull then shows whether the list considers itself finished.
TEST_F(AgencyPagingTest, AFullPageLetsThePullAskTheNextAndAShortOrEmptyOneEndsTheListWhereItShould)
{
    const struct {
        const char *what;
        int secondPage;  // rows of page 2
    } cases[] = {{"short page 2", 3}, {"empty page 2", 0}};
    for (const PagedScreen &list : screens()) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(list.name) + ": " + c.what);
            pages = {{1, FakeReply::json(list.page(1, 10))}, {2, FakeReply::json(list.page(2, c.secondPage))}};
            ViewController *screen = open(list);
            TableView *table = list.table(screen);
            ASSERT_TRUE(testing_support::waitUntil([&] { return rows(table) == 10; }));
            pullUp(table);
            ASSERT_TRUE(waitForRequests(2));
            ASSERT_TRUE(testing_support::waitUntil([&] { return rows(table) == 10 + c.secondPage; }));
            // The row count alone does not show that loading is over, least of all with an empty
            // page 2, so the replies are waited for before pulling again.
            ASSERT_TRUE(testing_support::waitUntilAnswered());
            pullUp(table);
            ASSERT_TRUE(testing_support::waitUntilAnswered());
            if (list.endsAtShortPage) {
                // The second pull must not reach the server, so the exact list of pages is
                // compared and not just its last entry.
                EXPECT_EQ(askedPages(), (QList<int>{1, 2}));
                EXPECT_EQ(list.footer(screen)->state(), RefreshControl::State::NoMoreData);
            } else {
                // Page 3 has no scripted rows; only the fact that it is asked for counts, and the
                // rows must stay as they were.
                ASSERT_TRUE(waitForRequests(3));
                EXPECT_EQ(askedPages().last(), 3) << "every pull asks the next page";
                EXPECT_NE(list.footer(screen)->state(), RefreshControl::State::NoMoreData);
            }
            EXPECT_EQ(rows(table), 10 + c.secondPage);
            restart();
        }
    }
}

TEST_F(AgencyPagingTest, APageLostInTransportIsAskedAgainByTheNextPull)
{
    for (const PagedScreen &list : screens()) {
        SCOPED_TRACE(list.name);
        // Page 2 is dropped instead of answered, which is a failure of transport and not an empty
        // page.
        pages = {{1, FakeReply::json(list.page(1, 10))}, {2, FakeReply::drop()}};
        ViewController *screen = open(list);
        TableView *table = list.table(screen);
        ASSERT_TRUE(testing_support::waitUntil([&] { return rows(table) == 10; }));
        pullUp(table);
        ASSERT_TRUE(waitForRequests(2));
        ASSERT_TRUE(testing_support::waitUntilAnswered());
        EXPECT_EQ(rows(table), 10);

        // Replies are looked up when a request arrives, so changing the entry now is enough for
        // the next pull to succeed.
        pages[2] = FakeReply::json(list.page(2, 4));
        pullUp(table);
        ASSERT_TRUE(testing_support::waitUntil([&] { return rows(table) == 14; }));
        // The page number may move on only when a page has arrived. Had the lost one been counted,
        // the pull would ask for page 3 and rows 11 to 14 would never appear.
        EXPECT_EQ(askedPages().last(), 2);
        EXPECT_FALSE(askedPages().contains(3));
        restart();
    }
}

TEST_F(AgencyPagingTest, AReplyToARequestSupersededByAFreshLoadIsDropped)
{
    for (const PagedScreen &list : screens()) {
        SCOPED_TRACE(list.name);
        // Page 2 is held back long enough for a fresh load to overtake it, and it is full, so
        // merging it by mistake would give 20 rows.
        pages = {{1, FakeReply::json(list.page(1, 10))}, {2, FakeReply::json(list.page(2, 10)).delayed(600)}};
        ViewController *screen = open(list);
        TableView *table = list.table(screen);
        ASSERT_TRUE(testing_support::waitUntil([&] { return rows(table) == 10; }));
        pullUp(table);
        ASSERT_TRUE(waitForRequests(2));
        list.freshLoad(screen);
        // The third request is the fresh load's page 1, sent while page 2 is still outstanding.
        ASSERT_TRUE(waitForRequests(3));
        EXPECT_EQ(askedPages().last(), 1);
        ASSERT_TRUE(testing_support::waitUntil([&] { return rows(table) == 10; }));
        // The table may already show ten rows from the first load, so it is this wait that lets
        // the late page 2 arrive before the final count.
        ASSERT_TRUE(testing_support::waitUntilAnswered());
        EXPECT_EQ(rows(table), 10) << "page 2 of the earlier load is not merged into the new list";
        restart();
    }
}
