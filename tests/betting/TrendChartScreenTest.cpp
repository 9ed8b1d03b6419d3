/*
 * Drives the ZouShiTuVC chart screen against a fake server, checking how it pages through draws
 * and how it paints them. A test fills pages, a map from page number to reply, then opens the
 * screen and pulls its table up for the next page or down for the first. Replies arrive
 * asynchronously, so row counts, request counts or the loading flag are waited for before anything
 * that depends on them is checked. The paging tests cover short, failed and refused pages; the
 * last one covers titles and colours in the cells.
 */
#include "betting/ZouShiTuVC.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Label.h"
#include "platform/views/RefreshControl.h"
#include "tests/betting/BettingScreens.h"

namespace {

const QString chartPath = QStringLiteral("/Api/Betting/GetIssueChartList");

// `count` draws of `page`, with the issues page * 100 + 1, + 2, ...; the
// first draw of each page won `firstWon`.
FakeReply chartPage(int page, int count, const char *firstWon = "小,双,小双,极小")
{
    QJsonArray draws;
    // Only the first draw has sum 3 and the given classes; the rest share 14 and "大,双,大双", so a
    // marked row stands apart from its neighbours. Issues are sent as numbers: page 2 starts at
    // 201.
    for (int i = 1; i <= count; ++i)
        draws.append(QJsonObject{{"Issue", page * 100 + i},
                                 {"SumValue", i == 1 ? "3" : "14"},
                                 {"RealWin", i == 1 ? firstWon : "大,双,大双"}});
    return FakeReply::json(QJsonObject{{"flag", 1}, {"result", draws}});
}

class TrendChartScreenTest : public BettingScreenTest {
protected:
    void SetUp() override
    {
        BettingScreenTest::SetUp();
        // Ties the chart path to the replies in pages. A test may change pages while the screen is
        // open, and the next request gets the new reply.
        answerPagesOf(chartPath);
    }
    ZouShiTuVC *open()
    {
        auto *screen = new ZouShiTuVC;
        // The lottery is set before the push because the first request, sent without any pull,
        // already carries it.
        screen->setLotteryID(3);
        push(screen);
        return screen;
    }
    static int rows(ZouShiTuVC *screen) { return screen->tableView()->numberOfRows(0); }
    // Finds a cell's button by its tag, counted from firstButtonTag; null if the row has no cell
    // or the cell no such button.
    static Button *column(ZouShiTuVC *screen, int row, int column)
    {
        TableViewCell *cell = screen->tableView()->cellForRow({0, row});
        return cell ? qobject_cast<Button *>(cell->viewWithTag(ZouShiTuVC::firstButtonTag + column)) : nullptr;
    }
    static QStringList issues(ZouShiTuVC *screen)
    {
        QStringList shown;
        for (const Lottery10Model &draw : screen->chart().dataArr())
            shown << draw.Issue();
        return shown;
    }
};

}  // namespace

TEST_F(TrendChartScreenTest, PagesOfFifteenUntilAShortPageAndAPullDownKeepsOnlyTheFirst)
{
    // The 150 ms delay keeps page 1 outstanding long enough to see the loading overlay. Page 2 has
    // 4 draws, fewer than the page size of 15, which marks the end of the list.
    pages = {{1, chartPage(1, 15).delayed(150)}, {2, chartPage(2, 4)}};
    ZouShiTuVC *screen = open();
    ASSERT_TRUE(waitForRequests(1));
    EXPECT_TRUE(LoadVeil::instance()->shown()) << "the loading overlay shows while a page is asked";
    EXPECT_EQ(server.requests(chartPath).first().query.toString(), QStringLiteral("lotteryId=3&page=1&pagesize=15"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen) == 15; }));
    EXPECT_FALSE(LoadVeil::instance()->shown());

    pullUp(screen->tableView());
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen) == 19; }));
    // Indexes 14 and 15 are the last draw of page 1 and the first of page 2, so the new page was
    // appended in order.
    EXPECT_EQ(issues(screen).mid(14, 2), (QStringList{"115", "201"}));

    pullUp(screen->tableView());
    EXPECT_EQ(screen->refreshFooter()->state(), RefreshControl::State::NoMoreData);

    pullDown(screen->tableView());
    ASSERT_TRUE(waitForRequests(3));
    // The second pull up would have added a 3 between the 2 and the last 1.
    EXPECT_EQ(askedPages(), (QList<int>{1, 2, 1})) << "no request after a short page";
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen) == 15; }));
    EXPECT_EQ(issues(screen).last(), QStringLiteral("115"));
}

TEST_F(TrendChartScreenTest, AFailedLaterPageIsAskedAgainAndARefusalChangesNothing)
{
    pages = {{1, chartPage(1, 15)}, {2, FakeReply::drop()}};
    ZouShiTuVC *screen = open();
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen) == 15; }));

    pullUp(screen->tableView());
    ASSERT_TRUE(waitForRequests(2));
    // The row count stays at 15 through the failure, so only the loading flag tells when the
    // request is over.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !screen->chart().isLoading(); }));
    EXPECT_EQ(rows(screen), 15);
    EXPECT_FALSE(LoadVeil::instance()->shown());
    // Idle, unlike NoMoreData, lets the next pull up ask again.
    EXPECT_EQ(screen->refreshFooter()->state(), RefreshControl::State::Idle);

    pages[2] = chartPage(2, 15);
    pullUp(screen->tableView());
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen) == 30; }));
    // The failed page did not advance the page number, so the retry asks for 2 and not 3.
    EXPECT_EQ(askedPages().last(), 2);
    EXPECT_FALSE(askedPages().contains(3));

    pages[1] = FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "x"}});
    // Counted before the pull, so that the wait below is for the new request and not satisfied by
    // earlier ones.
    const int asked = requestCount();
    pullDown(screen->tableView());
    ASSERT_TRUE(waitForRequests(asked + 1));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !screen->chart().isLoading(); }));
    EXPECT_EQ(rows(screen), 30) << "a refused page 1 keeps the draws";
}

TEST_F(TrendChartScreenTest, RowsMarkTheClassesTheDrawWonInTheirColours)
{
    // "极大" and "红" are won classes that mark no column in this row; the other three each fill
    // their own.
    pages = {{1, chartPage(1, 3, "大,单,大单,极大,红")}};
    ZouShiTuVC *screen = open();
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen) == 3; }));
    ASSERT_TRUE(screen->view()->isVisible());
    for (int c = 0; c < 10; ++c)
        EXPECT_TRUE(view_testing::findLabel(screen->titleArr()[c])) << c;
    EXPECT_EQ(screen->touView()->backgroundColor(), Color::rgb(255, 200, 31));

    // The background of even rows, counted from 0. A class that was not won leaves its cell
    // untitled in the row's colour.
    const QColor grey = Color::rgb(245, 247, 248);
    const struct {
        int column;
        const char *title;
        QColor background;
    } first[] = {
        {0, "101", grey},
        {1, "3", grey},
        {2, "大", Color::rgb(101, 166, 255)},
        {3, "", grey},
        {4, "单", Color::rgb(101, 202, 255)},
        {5, "", grey},
        {6, "大单", Color::rgb(102, 215, 193)},
        {7, "", grey},
        {8, "", grey},
        {9, "", grey},
    };
    for (const auto &c : first) {
        Button *button = column(screen, 0, c.column);
        ASSERT_TRUE(button) << c.column;
        EXPECT_EQ(button->title(), QString::fromUtf8(c.title)) << c.column;
        EXPECT_EQ(button->backgroundColor(), c.background) << c.column;
    }
    EXPECT_EQ(column(screen, 1, 0)->backgroundColor(), Color::white()) << "odd rows are white";
    EXPECT_EQ(column(screen, 1, 8)->title(), QStringLiteral("大双"));
    EXPECT_EQ(column(screen, 2, 0)->backgroundColor(), grey);
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("trend_chart")).isEmpty());
}
