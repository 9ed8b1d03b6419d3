/*
 * Checks the paged list of betting records and the row that draws one record. The screen asks for
 * page 1 when it opens; a pull up at the end asks for the next page and appends it, a pull down
 * asks for page 1 again and replaces the rows. Replies are scripted per page number in the
 * fixture's map, and the tests compare the row count, the footer state and the pages asked. The
 * row test needs neither window nor server: it fills one cell three times and looks for traces of
 * the record before.
 */
#include "betting/recordResultCell.h"
#include "betting/recordResultVC.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/RefreshControl.h"
#include "tests/betting/BettingScreens.h"

namespace {

const QString recordsPath = QStringLiteral("/Api/Betting/GetBettingRecordList");

// Game, stake, time, numbers and sum are fixed (3 + 5 + 8 = 16), so a test states just the fields
// that change what a row shows.
QJsonObject record(int issue, const char *playId, const char *betStr, const char *status, const char *bonus,
                   const char *realWin = "大,双,大双")
{
    return QJsonObject{{"LotteryName", "北京28"}, {"Issue", issue},     {"Money", "10"},
                       {"Bet_Time", "2017-05-02 21:30:00"},            {"Bet_str", betStr},
                       {"Order_Status", status}, {"Bonus", bonus},     {"PlayId", playId},
                       {"SumValue", "16"},      {"RealResult", "3,5,8"}, {"RealWin", realWin}};
}

// `count` settled records of `page`, with the issues page * 100 + 1, + 2, ...
FakeReply recordPage(int page, int count)
{
    QJsonArray records;
    const char *kinds[][2] = {{"1", "大,11,1.98,10"}, {"8", "16,21,9.8,10"}, {"3", "对子,31,3,10"}};
    // Mixes the rows: the kind goes round by i % 3, each fourth record has status 1 (still
    // waiting) and odd ones have a bonus. Record 4 of page 2 is issue 204, a number bet on 16,
    // waiting, with bonus 0.
    for (int i = 1; i <= count; ++i)
        records.append(record(page * 100 + i, kinds[i % 3][0], kinds[i % 3][1], i % 4 == 0 ? "1" : "3",
                              i % 2 ? "19.8" : "0"));
    return FakeReply::json(QJsonObject{{"flag", 1}, {"result", records}});
}

class RecordListScreenTest : public BettingScreenTest {
protected:
    void SetUp() override
    {
        BettingScreenTest::SetUp();
        answerPagesOf(recordsPath);
    }
    recordResultVC *open(const QString &start = {}, const QString &end = {})
    {
        // The days may stay empty, which also selects another title image than a search with days.
        auto *screen = new recordResultVC;
        screen->setLottreyID(1);
        screen->setStartTime(start);
        screen->setEndTime(end);
        push(screen);
        return screen;
    }
    static int rows(recordResultVC *screen) { return screen->tableView()->numberOfRows(0); }
};

}  // namespace

TEST_F(RecordListScreenTest, PagesOfTenUntilAShortPageThenNoMoreData)
{
    // Ten rows make a full page, so page 2 with 3 rows is the short one that marks the end.
    pages = {{1, recordPage(1, 10)}, {2, recordPage(2, 3)}};
    recordResultVC *screen = open();
    EXPECT_EQ(screen->smgLabel()->text(), QStringLiteral("查询中..."));
    EXPECT_EQ(Images::nameOf(screen->titleImg()->image()), QStringLiteral("img_touzhujilu_zi")) << "opened without days";
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen) == 10; }));
    EXPECT_TRUE(screen->smgLabel()->isHidden());

    pullUp(screen->tableView());
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen) == 13; }));
    // The short page does not switch the footer by itself. The end shows at the next pull, which
    // finds nothing further to ask for.
    EXPECT_EQ(screen->refreshFooter()->state(), RefreshControl::State::Idle);
    EXPECT_EQ(askedPages(), (QList<int>{1, 2}));

    pullUp(screen->tableView());
    EXPECT_EQ(screen->refreshFooter()->state(), RefreshControl::State::NoMoreData);
    EXPECT_TRUE(view_testing::findLabel(QStringLiteral("没有更多数据了")));
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("bet_records")).isEmpty());

    pullDown(screen->tableView());
    // The third request must be the refresh, because the pull before it sent none. Waiting for it
    // first keeps the row check from looking at the old 13 rows for longer than needed.
    ASSERT_TRUE(waitForRequests(3));
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen) == 10; }));
    EXPECT_EQ(askedPages(), (QList<int>{1, 2, 1})) << "a short page ends the list without a request";
    EXPECT_EQ(screen->refreshHeader()->state(), RefreshControl::State::Idle);
    EXPECT_EQ(screen->refreshFooter()->state(), RefreshControl::State::Idle) << "a full page 1 allows pulling again";
}

TEST_F(RecordListScreenTest, AFailedLaterPageIsAskedAgainByTheNextPull)
{
    const struct {
        const char *what;
        FakeReply reply;
        const char *status;
    } cases[] = {
        {"connection dropped", FakeReply::drop(), ""},
        {"refused", FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "x"}}), "查询失败"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Both rounds share one server and one path, so the requests of the first round are
        // cleared before the counts start again.
        server.clear();
        answerPagesOf(recordsPath);
        pages = {{1, recordPage(1, 10)}, {2, c.reply}};
        recordResultVC *screen = open();
        ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen) == 10; }));

        pullUp(screen->tableView());
        ASSERT_TRUE(waitForRequests(2));
        // The request reaching the server is not yet its failure reaching the screen; the row
        // count stays 10 either way, so the loading flag is what tells that the attempt is over.
        ASSERT_TRUE(testing_support::waitUntil([&] { return !screen->records().isLoading(); }));
        EXPECT_EQ(rows(screen), 10) << "the earlier page stays";
        EXPECT_EQ(screen->refreshFooter()->state(), RefreshControl::State::Idle);
        // An empty text in the table means that the round makes no claim about the label.
        if (*c.status)
            EXPECT_EQ(screen->smgLabel()->text(), QString::fromUtf8(c.status));

        // The reply handler looks into the map at each request, so a new entry takes effect
        // without registering the path again. The failed page was not counted as loaded: the pull
        // asks for 2 once more and 10 + 4 rows result.
        pages[2] = recordPage(2, 4);
        pullUp(screen->tableView());
        ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen) == 14; }));
        // A dropped connection may be retried below the screen, so the exact list of pages can
        // vary. The last page and the absence of page 3 hold in any case.
        EXPECT_EQ(askedPages().last(), 2);
        EXPECT_FALSE(askedPages().contains(3));
        navigation->popToRootViewController(false);
    }
}

TEST_F(RecordListScreenTest, APullOnAnEmptyListRefreshesIt)
{
    // No pages are scripted yet, so the server answers with an empty successful page.
    recordResultVC *screen = open(QStringLiteral("2017-05-01"), QStringLiteral("2017-05-02"));
    EXPECT_EQ(Images::nameOf(screen->titleImg()->image()), QStringLiteral("jiluchaxun-zi"));
    ASSERT_TRUE(waitForRequests(1));
    ASSERT_TRUE(testing_support::waitUntil([&] { return view_testing::findLabel(QStringLiteral("暂无游戏数据")); }));
    EXPECT_EQ(server.requests(recordsPath).first().query.queryItemValue(QStringLiteral("startdate")),
              QStringLiteral("2017-05-01"));

    pages = {{1, recordPage(1, 2)}};
    pullDown(screen->tableView());
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen) == 2; }));
    // With no rows there is no page to continue from: the refresh asks for page 1 and not for page
    // 2.
    EXPECT_EQ(askedPages(), (QList<int>{1, 1}));
    EXPECT_TRUE(screen->smgLabel()->isHidden());
    // pullDown() moved the clock before the reply was waited for, so the header's way back after
    // the reply needs time of its own.
    clock.advance(500);
    EXPECT_EQ(screen->tableView()->contentOffset(), QPointF(0, 0)) << "the header gave its room back";
}

TEST(RecordRow, AReusedRowShowsOnlyItsOwnRecord)
{
    recordResultCell cell;
    // A won bet first, to leave as many traces as possible: a highlight, a red profit and a
    // visible profit label. The bonus counts as 19, so 19 - 10 gives +9.
    cell.setValueWithModel(ResultModel::withDictionary(record(101, "7", "大,11,1.98,10", "3", "19.6")));
    EXPECT_EQ(cell.leixingLab()->text(), QStringLiteral("大小单双 (大)"));
    EXPECT_EQ(cell.leixingLab()->attributedText().rangesOf(TextAttribute::ForegroundColor).size(), 1);
    EXPECT_EQ(cell.profitLoss()->text(), QStringLiteral("+9 元宝"));
    EXPECT_EQ(cell.profitLoss()->textColor(), recordResultCell::colorOf(RecordTone::Red));
    EXPECT_FALSE(cell.profitLoss()->isHidden());
    EXPECT_EQ(Images::capInsetsOf(cell.diimage()->image()), QMarginsF(10, 10, 10, 10));
    // The caption the cell has from its own layout, kept to compare with after a number bet has
    // replaced it.
    const QString ownCaption = cell.touzhuLAB()->text();

    // Status 1 is a waiting bet: the highlights of the first record must go, the result label
    // carries the waiting text and the profit is hidden.
    cell.setValueWithModel(ResultModel::withDictionary(record(102, "8", "5,21,9.8,10", "1", "0")));
    EXPECT_EQ(cell.touzhuLAB()->text(), QStringLiteral("投注号码"));
    EXPECT_TRUE(cell.leixingLab()->attributedText().rangesOf(TextAttribute::ForegroundColor).isEmpty());
    EXPECT_TRUE(cell.tureLleiText()->attributedText().rangesOf(TextAttribute::ForegroundColor).isEmpty());
    EXPECT_EQ(cell.resultLab()->text(), QStringLiteral("等待开奖"));
    EXPECT_EQ(cell.tureLleiText()->textColor(), recordResultCell::colorOf(RecordTone::Red));
    EXPECT_TRUE(cell.profitLoss()->isHidden());

    // A cancelled bet has to undo the second record: the caption returns, the result loses its red
    // and the profit label is shown again, now grey.
    cell.setValueWithModel(ResultModel::withDictionary(record(103, "3", "对子,31,3,10", "-1", "0")));
    EXPECT_EQ(cell.touzhuLAB()->text(), ownCaption);
    EXPECT_EQ(cell.resultLab()->text(), QStringLiteral("3 + 5 + 8 = 16"));
    EXPECT_EQ(cell.resultLab()->textColor(), recordResultCell::colorOf(RecordTone::Normal));
    EXPECT_EQ(cell.profitLoss()->text(), QStringLiteral("已撤单"));
    EXPECT_EQ(cell.profitLoss()->textColor(), recordResultCell::colorOf(RecordTone::Grey));
    EXPECT_FALSE(cell.profitLoss()->isHidden());
}
