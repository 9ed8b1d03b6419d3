/*
 * Tests the two paged lists of the agent's back office, subordinates in LowerUserVC and income in
 * IncomeAnalysisVC, against a fake server. Both load ten rows at a time, fetch the next page when
 * the table is pulled up, and go back to page 1 when another period is chosen. The data is served
 * before a screen is opened, and so is the clock's year where a test depends on it. The row tests
 * feed numbers, texts and missing values, and compare the labels and colours in the cells.
 */
#include "agency/IncomeAnalysisVC.h"
#include "agency/IncomeCell.h"
#include "agency/LowerUserCell.h"
#include "agency/LowerUserVC.h"
#include "platform/core/Clock.h"
#include "platform/views/ImageView.h"
#include "tests/agency/RebateScreens.h"
#include "tests/support/LogCapture.h"

#include <QTimeZone>

namespace {

using rebate_replies::incomePath;
using rebate_replies::subordinatesPath;

class BackOfficeListsTest : public RebateScreenTest {
protected:
    void TearDown() override
    {
        // The clock source is static, so a year set by one test would otherwise carry over into
        // the next.
        Clock::setSource({});
        RebateScreenTest::TearDown();
    }
    // The server's calendar in GMT+8 reads `year` (at noon on 1 June).
    static void setYear(int year)
    {
        // 04:00 UTC plus eight hours is 12:00 in GMT+8, and 1 June is far from either end of the
        // year, so both zones agree on the year.
        Clock::setSource([year] { return QDateTime(QDate(year, 6, 1), QTime(4, 0), QTimeZone::utc()).toMSecsSinceEpoch(); });
    }
    // Both lists go into one data set; a test that needs only one of them passes an empty array
    // for the other.
    void serve(const QJsonArray &subordinates, const QJsonArray &income)
    {
        rebate_replies::serve(server, QJsonObject{{"subordinates", subordinates}, {"income", income}});
    }
    template <typename Screen>
    Screen *open()
    {
        auto *screen = new Screen;
        push(screen);
        return screen;
    }
    static int rows(TableView *table) { return table->numberOfRows(0); }
};

}  // namespace

// Checks what the first request carries, pages through all 30 rows, and then makes three choices.
// Each choice must empty the table, show the loading text and ask for page 1 with the new period.
TEST_F(BackOfficeListsTest, SubordinatesAskTheYearAndMonthChosenAndStartAfreshOnEachChoice)
{
    // Set before the screen opens, since the year it first asks for and the last entry of its year
    // list come from this clock.
    setYear(2018);
    // The blank, & and = would end the value early or add a parameter x if the id were put into
    // the query unescaped.
    UserManager::sharedUser()->setMemberid(QStringLiteral("10 01&x=1"));
    serve(rebate_replies::subordinates(1, 30), {});
    auto *screen = open<LowerUserVC>();
    ASSERT_TRUE(server.waitForRequests(subordinatesPath, 1));
    const RecordedRequest first = server.requests(subordinatesPath).first();
    EXPECT_EQ(first.query.queryItemValue("year"), QStringLiteral("2018"));
    EXPECT_EQ(first.query.queryItemValue("month"), QStringLiteral("0"));
    EXPECT_EQ(first.query.queryItemValue("page"), QStringLiteral("1"));
    EXPECT_EQ(first.query.queryItemValue("pageSize"), QStringLiteral("10"));
    EXPECT_EQ(first.query.queryItemValue("memberid", QUrl::FullyDecoded), QStringLiteral("10 01&x=1"))
        << "the member id goes through the query-value encoder";
    EXPECT_EQ(screen->yearText()->text(), QStringLiteral("2018 年"));
    // The list runs from 2015 to the clock's year, which makes four entries for 2018.
    EXPECT_EQ(screen->yearArr(), (QStringList{"2015 年", "2016 年", "2017 年", "2018 年"}));
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen->tableXia()) == 10; }));
    pullUp(screen->tableXia());
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen->tableXia()) == 20; }));
    pullUp(screen->tableXia());
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen->tableXia()) == 30; }));

    // turns is the position in the picker: month 0 is 全部, sent as 0, and month 3 is sent as 03,
    // while year 1 is the second entry, 2016. The last choice sends month 0 because the one before
    // it went back to 全部.
    const struct {
        bool year;
        int turns;
        const char *shown, *sentYear, *sentMonth;
    } choices[] = {
        {false, 3, "03 月", "2018", "03"},
        {false, 0, "全部", "2018", "0"},
        {true, 1, "2016 年", "2016", "0"},
    };
    for (const auto &c : choices) {
        SCOPED_TRACE(c.shown);
        const int before = int(server.requests(subordinatesPath).size());
        ASSERT_TRUE(view_testing::tap(c.year ? screen->yearBut() : screen->monthBut()));
        if (!c.year && c.turns == 3)
            EXPECT_FALSE(view_testing::saveShot(QStringLiteral("subordinates_month_picker")).isEmpty());
        choose(c.turns);
        // Read straight after the choice, without waiting, so rows of the old period cannot stay
        // visible while the new request runs.
        EXPECT_EQ(rows(screen->tableXia()), 0) << "the list empties at once";
        EXPECT_EQ(screen->tishiLab()->text(), QStringLiteral("获取中..."));
        EXPECT_FALSE(screen->tishiLab()->isHidden());
        EXPECT_EQ((c.year ? screen->yearText() : screen->monthText())->text(), QString::fromUtf8(c.shown));
        ASSERT_TRUE(server.waitForRequests(subordinatesPath, before + 1));
        const RecordedRequest fresh = server.requests(subordinatesPath).last();
        EXPECT_EQ(fresh.query.queryItemValue("page"), QStringLiteral("1"));
        EXPECT_EQ(fresh.query.queryItemValue("year"), QString::fromUtf8(c.sentYear));
        EXPECT_EQ(fresh.query.queryItemValue("month"), QString::fromUtf8(c.sentMonth));
        // Ten rows, not forty, show that the new page replaced the 30 loaded earlier.
        ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen->tableXia()) == 10; }));
        EXPECT_TRUE(screen->tishiLab()->isHidden());
    }
}

// Looks for the password in the labels and in the log. It first waits for the three rows and lays
// them out, since finding nothing on an empty screen would prove nothing.
TEST_F(BackOfficeListsTest, ASubordinatesPasswordIsNeitherKeptShownNorLogged)
{
    LogCapture log;
    serve(rebate_replies::subordinates(1, 3), {});
    auto *screen = open<LowerUserVC>();
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen->tableXia()) == 3; }));
    screen->view()->layoutIfNeeded();
    EXPECT_TRUE(view_testing::findViews([](View *view) {
                    auto *label = qobject_cast<Label *>(view);
                    return label && label->text().contains(QStringLiteral("secret"));
                }).isEmpty());
    // The parameter name memberid is searched for too, which catches a logged request address even
    // when it holds no password.
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("secret")) || line.contains(QStringLiteral("memberid"))) << line.toStdString();
    EXPECT_EQ(screen->dataArr().first().user_name(), QStringLiteral("user1"));
}

// The loss arrives as text, as a number, as zero or not at all, and is shown with two decimals:
// "12.5" becomes +12.50 in red and -3 becomes -3.00 in green. A missing value looks like zero,
// 0.00 in blue, and a missing nickname leaves just the prefix.
TEST_F(BackOfficeListsTest, SubordinateRowsShowTheLossInItsColour)
{
    const QJsonArray users = {
        QJsonObject{{"user_name", "a"}, {"nick_name", "甲"}, {"lossmoney", "12.5"}},
        QJsonObject{{"user_name", "b"}, {"nick_name", "乙"}, {"lossmoney", -3}},
        QJsonObject{{"user_name", "c"}, {"nick_name", "丙"}, {"lossmoney", "0"}},
        QJsonObject{{"user_name", "d"}},
    };
    serve(users, {});
    auto *screen = open<LowerUserVC>();
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen->tableXia()) == 4; }));
    screen->view()->layoutIfNeeded();
    const struct {
        const char *nick, *loss;
        QColor color;
    } shown[] = {{"昵称:甲", "+12.50", Color::rgb(217, 32, 48)},
                 {"昵称:乙", "-3.00", Color::rgb(0, 128, 0)},
                 {"昵称:丙", "0.00", Color::rgb(59, 133, 255)},
                 {"昵称:", "0.00", Color::rgb(59, 133, 255)}};
    for (int row = 0; row < 4; ++row) {
        auto *cell = qobject_cast<LowerUserCell *>(screen->tableXia()->cellForRow({0, row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->nickLab()->text(), QString::fromUtf8(shown[row].nick));
        EXPECT_EQ(cell->kuicunLab()->text(), QString::fromUtf8(shown[row].loss));
        EXPECT_EQ(cell->kuicunLab()->textColor(), shown[row].color);
        EXPECT_EQ(cell->widthline(), Screen::width() * 0.4);
    }
}

// Each reply is given to both screens. An empty result and an absent one count as no data, while
// flag 0 counts as a failure. The screens differ when the reply is lost: the subordinates keep
// their loading text, the income list reports a failure.
TEST_F(BackOfficeListsTest, AFirstPageThatIsEmptyOrFailsSaysSo)
{
    const struct {
        const char *what;
        FakeReply reply;
        const char *subordinatesHint;
        bool picture;
        const char *incomeHint;
    } cases[] = {
        {"empty", FakeReply::json(QJsonObject{{"flag", 1}, {"result", QJsonArray()}}), "亲,该时间段内您没有发展新用户",
         true, "暂无数据"},
        {"no result", FakeReply::json(QJsonObject{{"flag", 1}}), "亲,该时间段内您没有发展新用户", true, "暂无数据"},
        {"refused", FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "x"}}), "获取失败", false, "获取失败"},
        {"lost", FakeReply::drop(), "获取中...", false, "获取失败"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        server.clear();
        server.on("GET", subordinatesPath, c.reply);
        server.on("GET", incomePath, c.reply);
        auto *subordinates = open<LowerUserVC>();
        // Waits for the load to end and not for a text, because after a lost reply the hint does
        // not change.
        ASSERT_TRUE(testing_support::waitUntil([&] { return !subordinates->list().isLoading(); }));
        EXPECT_EQ(subordinates->tishiLab()->text(), QString::fromUtf8(c.subordinatesHint));
        EXPECT_FALSE(subordinates->tishiLab()->isHidden());
        EXPECT_EQ(subordinates->tishiImag()->isHidden(), !c.picture);
        auto *income = open<IncomeAnalysisVC>();
        ASSERT_TRUE(testing_support::waitUntil([&] { return !income->list().isLoading(); }));
        EXPECT_EQ(income->tishiLab()->text(), QString::fromUtf8(c.incomeHint));
        EXPECT_FALSE(income->tishiLab()->isHidden());
        // Two screens were pushed in this round, so both are removed at once.
        navigation->popToRootViewController(false);
    }
}

// A date of full length is cut to month and day, so 2017-03-01 00:00:00 becomes 03-01, while the
// short 3-1 is shown as it is and a missing date leaves nothing beside the ~. The price keeps the
// form it came in, but the profit gets a sign and two decimals. Zero profit is dark grey here, not
// blue as in the subordinates list.
TEST_F(BackOfficeListsTest, IncomeRowsCutTheirDatesAndColourTheProfit)
{
    const QJsonArray periods = {
        QJsonObject{{"month", "第1期"}, {"start_date", "2017-03-01 00:00:00"}, {"end_date", "2017-03-31 00:00:00"},
                    {"profits", "8"}, {"price", "1.5"}},
        QJsonObject{{"month", "第2期"}, {"start_date", "3-1"}, {"profits", -0.5}, {"price", 2}},
        QJsonObject{{"month", "第3期"}, {"profits", "0"}},
    };
    serve({}, periods);
    auto *screen = open<IncomeAnalysisVC>();
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen->tableV()) == 3; }));
    screen->view()->layoutIfNeeded();
    const struct {
        const char *dates, *numb, *price, *profit;
        QColor color;
    } shown[] = {{"03-01~03-31", "第1期", "1.5", "+8.00", Color::rgb(217, 32, 48)},
                 {"3-1~", "第2期", "2", "-0.50", Color::rgb(0, 128, 0)},
                 {"~", "第3期", "", "0.00", Color::rgb(51, 51, 51)}};
    for (int row = 0; row < 3; ++row) {
        auto *cell = qobject_cast<IncomeCell *>(screen->tableV()->cellForRow({0, row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->monthLab()->text(), QString::fromUtf8(shown[row].dates));
        EXPECT_EQ(cell->numbLab()->text(), QString::fromUtf8(shown[row].numb));
        EXPECT_EQ(cell->fanliLab()->text(), QString::fromUtf8(shown[row].price));
        EXPECT_EQ(cell->kuisunLab()->text(), QString::fromUtf8(shown[row].profit));
        EXPECT_EQ(cell->kuisunLab()->textColor(), shown[row].color);
    }
    const RecordedRequest first = server.requests(incomePath).first();
    EXPECT_EQ(first.query.queryItemValue("page"), QStringLiteral("1"));
    // The key is all lower case here, whereas the subordinates request spells it pageSize.
    EXPECT_EQ(first.query.queryItemValue("pagesize"), QStringLiteral("10"));
    // Until a year has been chosen the request names none.
    EXPECT_FALSE(first.query.hasQueryItem("year"));
}

// With 34 periods the pages hold 10, 10, 10 and 4 rows. The fourth is shorter than a full page,
// which marks the end, so a further pull sends nothing until a year is chosen.
TEST_F(BackOfficeListsTest, IncomeEndsAtAShortPageUntilAYearChoiceStartsItAfresh)
{
    setYear(2018);
    serve({}, rebate_replies::incomePeriods(1, 34));
    auto *screen = open<IncomeAnalysisVC>();
    for (int expected : {10, 20, 30, 34}) {
        // The first ten rows come from opening the screen; only the later pages need a pull.
        if (expected > 10)
            pullUp(screen->tableV());
        ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen->tableV()) == expected; })) << expected;
    }
    pullUp(screen->tableV());
    EXPECT_EQ(screen->refreshFooter()->state(), RefreshControl::State::NoMoreData);
    // Gives an unwanted fifth request time to be recorded before the pages are compared.
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_EQ(asked(incomePath, "page"), (QStringList{"1", "2", "3", "4"}));

    ASSERT_TRUE(view_testing::tap(screen->yearBut()));
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("income_year_picker")).isEmpty());
    choose(2);
    EXPECT_EQ(screen->yearText()->text(), QStringLiteral("2017 年"));
    EXPECT_EQ(rows(screen->tableV()), 0);
    EXPECT_EQ(screen->tishiLab()->text(), QStringLiteral("获取中..."));
    // If the footer kept its end state, the new year's later pages could not be pulled in; the
    // pull to 20 rows below confirms that paging works again.
    EXPECT_NE(screen->refreshFooter()->state(), RefreshControl::State::NoMoreData);
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen->tableV()) == 10; }));
    EXPECT_EQ(asked(incomePath, "page").last(), QStringLiteral("1"));
    pullUp(screen->tableV());
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen->tableV()) == 20; }));
}
