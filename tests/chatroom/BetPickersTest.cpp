/*
 * Fills the three betting picker pages with made-up rule lists and checks what a member then sees
 * and picks. The rules reach a page directly as an odds entry, or through getPlayWithUrl from a
 * fake operator that answers over the network. A fill ends some time after the call that starts
 * it, so the tests wait with filled() before they read cells, rules or captions. The later tests
 * cover a second fill, a failed one, a very long one and one overtaken by another.
 */
#include "betting/DanShuangImageView.h"
#include "betting/ShuZiImageView.h"
#include "betting/TeShuImageView.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/ScrollView.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

namespace {

// A play-kind entry of `count` rules named `names` (or "r<i>"), odds 2 + i / 10.
QJsonObject pickerEntry(int count, const QStringList &names = {})
{
    // A list shorter than count names the first rules and leaves the rest to the fallback: five
    // rules with four names make the last one "r4", with odds 2 + 4 / 10.0 = 2.4. Dividing by 10.0
    // keeps the fraction, which integer division would drop. Ids run from 100, so a rule's index
    // can be read off its Id.
    QJsonArray rules;
    for (int i = 0; i < count; ++i)
        rules.append(QJsonObject{{"Id", 100 + i},
                                 {"Name", names.value(i, QStringLiteral("r%1").arg(i))},
                                 {"Odds", 2 + i / 10.0},
                                 {"WinNumber", QStringLiteral("w%1").arg(i)},
                                 {"PlayId", 7},
                                 {"Unknown", "ignored"}});
    return QJsonObject{{"OddsList", rules}};
}

const QRectF pickerFrame(0, 0, 337, 305);

// True once the page's fill has ended, with rules or without.
bool filled(const BetPickerPage &page)
{
    // Returns false if the wait runs out, so callers wrap it in ASSERT_TRUE and stop before they
    // read a half-filled page.
    return testing_support::waitUntil([&] { return !page.isFilling(); });
}

// The texts of the labels shown on `page`, in tree order.
QStringList labelTexts(const View &page)
{
    // The search goes through the whole tree below the page, so names, odds and the win caption
    // land in one list. The texts are copied now and do not follow a later fill.
    QStringList texts;
    for (const Label *label : page.findChildren<Label *>())
        texts << label->text();
    return texts;
}

}  // namespace

TEST(BetPickersTest, FillMakesRuleZeroCurrentOnceAndATapMovesTheChoice)
{
    DanShuangImageView page(pickerFrame);
    QStringList handed;
    // The block has to be set before the fill starts, because the fill itself hands over rule
    // zero.
    page.setTouZhuBlock([&](const PlayModel &rule) { handed << rule.Id(); });
    page.sendPlayOdds(pickerEntry(10));
    ASSERT_TRUE(filled(page));
    // One entry means the fill reported its first rule a single time, although ten rules were
    // read.
    EXPECT_EQ(handed, QStringList{"100"});
    EXPECT_EQ(page.winnumber()->text(), QStringLiteral("中奖和值:w0"));
    EXPECT_EQ(page.topArr().at(3)->text(), QStringLiteral("r3"));
    // Rule 9 has odds 2 + 9 / 10.0 = 2.9, shown behind the "1:" prefix.
    EXPECT_EQ(page.bottomArr().at(9)->text(), QStringLiteral("1:2.9"));

    // Cell 7 stands for the rule with Id 100 + 7. The tag, the model, the highlight's frame, the
    // caption and the block must move together, or the member would see one choice and bet
    // another.
    page.cellBtnClick(page.cellButton(7));
    EXPECT_EQ(page.tagBut(), 7);
    EXPECT_EQ(page.dsModel()->Id(), QStringLiteral("107"));
    EXPECT_EQ(page.cellImg()->frame(), page.cellButton(7)->frame());
    EXPECT_EQ(page.winnumber()->text(), QStringLiteral("中奖和值:w7"));
    EXPECT_EQ(handed, (QStringList{"100", "107"}));
}

// The big/small page's cells are named before it is filled, but show no odds
// of their own: only the server's odds read as odds.
TEST(BetPickersTest, AShortListKeepsPlaceholdersAndAnEmptyOneFillsNothing)
{
    DanShuangImageView page(pickerFrame);
    for (const Label *odds : page.bottomArr())
        EXPECT_EQ(odds->text(), QStringLiteral("1:--"));
    // An empty OddsList and an entry without that key must both end the fill. Neither may call the
    // block, since there is no rule zero to hand over.
    int calls = 0;
    page.setTouZhuBlock([&](const PlayModel &) { ++calls; });
    page.sendPlayOdds(QJsonObject{{"OddsList", QJsonArray()}});
    ASSERT_TRUE(filled(page));
    page.sendPlayOdds(QJsonObject{});
    ASSERT_TRUE(filled(page));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(page.currentRule());
    EXPECT_TRUE(page.winnumber()->text().isEmpty());
    EXPECT_EQ(page.topArr().at(0)->text(), QStringLiteral("大"));

    // Six rules cover cells 0 to 5. Cell 5 takes the server's name, while cell 8 keeps its
    // built-in name and the "1:--" placeholder.
    page.sendPlayOdds(pickerEntry(6));
    ASSERT_TRUE(filled(page));
    EXPECT_EQ(page.topArr().at(5)->text(), QStringLiteral("r5"));
    EXPECT_EQ(page.topArr().at(8)->text(), QStringLiteral("小双"));
    EXPECT_EQ(page.bottomArr().at(8)->text(), QStringLiteral("1:--"));
    // A cell without a rule can still be pressed. The highlight goes there, but the current rule
    // stays at Id 100 and the block's count stays at the one call made by the fill.
    page.cellBtnClick(page.cellButton(8));
    EXPECT_EQ(page.cellImg()->frame(), page.cellButton(8)->frame()) << "the highlight moves";
    EXPECT_EQ(calls, 1) << "no rule behind cell 8";
    EXPECT_EQ(page.dsModel()->Id(), QStringLiteral("100"));

    // These two pages have no cell to press after an empty fill, unlike the big/small page, whose
    // cells are there beforehand.
    ShuZiImageView sum(pickerFrame);
    TeShuImageView special(pickerFrame);
    sum.sendShuZiPlayOdds(QJsonObject{});
    special.sendTeShuPlayOdds(QJsonObject{});
    ASSERT_TRUE(filled(sum));
    ASSERT_TRUE(filled(special));
    EXPECT_EQ(sum.cellButton(0), nullptr);
    EXPECT_EQ(special.cellButton(0), nullptr);
}

TEST(BetPickersTest, GuessTheSumPagesByTwoRowsAndSpecialPageNamesTheTriple)
{
    ShuZiImageView sum(pickerFrame);
    // Thirty rules at five to a row give six rows of 65, a content height of 390, although cells
    // stop at index 27.
    sum.sendShuZiPlayOdds(pickerEntry(30));
    ASSERT_TRUE(filled(sum));
    EXPECT_EQ(sum.contentScrollView()->contentSize().height(), 65 * 6) << "the height counts every rule";
    EXPECT_NE(sum.cellButton(27), nullptr);
    EXPECT_EQ(sum.cellButton(28), nullptr) << "28 cells at most";
    const qreal cell = BetPickerPage::pageWidth() / 5;
    // Cell 27 sits in row 27 / 5 = 5 and column 27 % 5 = 2. Its x is the start of that column plus
    // half of what a width of 40 leaves over, and its y is 5 * 65 = 325.
    EXPECT_EQ(sum.cellButton(27)->frame().topLeft(), QPointF(2 * cell + (cell - 40) / 2, 5 * 65));
    EXPECT_EQ(sum.winnumber()->text(), QStringLiteral("中奖号码:w0"));
    sum.cellBtnClick(sum.cellButton(27));
    EXPECT_EQ(sum.currentRule()->Id(), QStringLiteral("127"));

    TeShuImageView special(pickerFrame);
    // Four names for five rules: the fifth rule is read as "r4" but gets no cell, as this page
    // ends at cell 3.
    special.sendTeShuPlayOdds(pickerEntry(5, {"红", "绿", "蓝", "豹子"}));
    ASSERT_TRUE(filled(special));
    EXPECT_EQ(special.cellButton(4), nullptr);
    special.cellBtnClick(special.cellButton(3));
    // The rule's name brings this sentence, not its cell: in the long-list test below, cell 3
    // holds "r3" and shows the usual caption with w3.
    EXPECT_EQ(special.winnumber()->text(), QStringLiteral("三个数字一致即为中奖"));
    special.cellBtnClick(special.cellButton(1));
    EXPECT_EQ(special.winnumber()->text(), QStringLiteral("中奖和值:w1"));
}

// A second fill, from the room's odds or from the rule list, replaces the cells of the first.
TEST(BetPickersTest, FillingAPageAgainReplacesItsCells)
{
    FakeOperator server;
    ASSERT_TRUE(server.listen());
    server.useAsServer();
    server.on("GET", QStringLiteral("/Api/Betting/GetruleList"),
              FakeReply::json(QJsonObject{{"flag", 1}, {"result", pickerEntry(3, {"甲", "乙", "丙"})[QStringLiteral("OddsList")]}}));

    ShuZiImageView sum(pickerFrame);
    TeShuImageView special(pickerFrame);
    for (BetPickerPage *page : std::initializer_list<BetPickerPage *>{&sum, &special}) {
        SCOPED_TRACE(page->metaObject()->className());
        // Counted before the first fill, so that the views one cell adds can be worked out: (views
        // after four rules - bare) / 4. After three rules the total must be bare + 3 * perCell,
        // and a view left over from the first fill would raise it.
        const qsizetype bare = page->findChildren<View *>().size();
        if (page == &sum)
            sum.sendShuZiPlayOdds(pickerEntry(4));
        else
            special.sendTeShuPlayOdds(pickerEntry(4));
        ASSERT_TRUE(filled(*page));
        const qsizetype perCell = (page->findChildren<View *>().size() - bare) / 4;
        page->getPlayWithUrl(QStringLiteral("7"));
        // The server's count runs on across both pages, so the second page waits for the second
        // request.
        ASSERT_TRUE(server.waitForRequests(QStringLiteral("/Api/Betting/GetruleList"), page == &sum ? 1 : 2));
        ASSERT_TRUE(filled(*page));
        ASSERT_EQ(page->dataArr().size(), 3);
        EXPECT_EQ(page->findChildren<View *>().size(), bare + 3 * perCell);
        EXPECT_EQ(page->findChildren<Button *>().size(), 3);
        EXPECT_EQ(page->cellButton(3), nullptr);
        ASSERT_NE(page->cellButton(2), nullptr);
        // Odds 2.3 belong to rule 3 of the first fill. The second fill has rules 0 to 2, with odds
        // up to 2.2, so this text could come from an old cell alone. The filter matches part of a
        // text, so it finds "1:2.30" as well.
        EXPECT_TRUE(labelTexts(*page).filter(QStringLiteral("1:2.3")).isEmpty()) << "the first fill's odds are gone";
        page->cellBtnClick(page->cellButton(2));
        EXPECT_EQ(page->currentRule()->Name(), QStringLiteral("丙"));
    }
}

// A rule list the server refuses, or that never comes, ends the page's fill,
// and the rules it showed stay.
TEST(BetPickersTest, AFailedRuleListEndsTheFillAndKeepsTheRulesShown)
{
    FakeOperator server;
    ASSERT_TRUE(server.listen());
    server.useAsServer();
    const struct {
        const char *name;
        FakeReply answer;
    } cases[] = {
        {"refused", FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "无数据"}})},
        {"dropped connection", FakeReply::drop()},
    };
    // Kept outside the loop because the server goes on counting requests from one case to the
    // next.
    int asked = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.on("GET", QStringLiteral("/Api/Betting/GetruleList"), c.answer);
        ShuZiImageView sum(pickerFrame);
        sum.sendShuZiPlayOdds(pickerEntry(3, {"甲", "乙", "丙"}));
        ASSERT_TRUE(filled(sum));
        sum.getPlayWithUrl(QStringLiteral("7"));
        // The page counts as filling from the moment it asks. Were it not so, the wait below would
        // return at once on the strength of the earlier fill.
        ASSERT_TRUE(sum.isFilling());
        ASSERT_TRUE(server.waitForRequests(QStringLiteral("/Api/Betting/GetruleList"), ++asked));
        ASSERT_TRUE(filled(sum));
        ASSERT_EQ(sum.dataArr().size(), 3);
        // The first rule is still the current one, so the failure reset neither the list nor the
        // choice.
        EXPECT_EQ(sum.currentRule()->Name(), QStringLiteral("甲"));
    }
}

// A long list is read beside the screen: each page shows its first rules in
// their cells, each cell, pressed by touch's action or by a screen reader,
// picks its own rule, and every rule is kept.
TEST(BetPickersTest, ALongListFillsEachCellWithItsRuleAndEachCellPicksIt)
{
    const int rules = 20000;
    const QJsonObject entry = pickerEntry(rules);
    DanShuangImageView sizes(pickerFrame);
    ShuZiImageView sum(pickerFrame);
    TeShuImageView special(pickerFrame);
    struct Case {
        BetPickerPage *page;
        int cells;
        int decimals;
        QString caption;
    } cases[] = {{&sizes, DanShuangImageView::cellCount, 1, QStringLiteral("中奖和值:w%1")},
                 {&sum, ShuZiImageView::cellCount, 1, QStringLiteral("中奖号码:w%1")},
                 {&special, TeShuImageView::cellCount, 2, QStringLiteral("中奖和值:w%1")}};
    // The three fills are started before the first wait, so the long lists are being read during
    // the same stretch of time.
    sizes.sendPlayOdds(entry);
    sum.sendShuZiPlayOdds(entry);
    special.sendTeShuPlayOdds(entry);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page->metaObject()->className());
        ASSERT_TRUE(filled(*c.page));
        ASSERT_EQ(c.page->dataArr().size(), rules);
        EXPECT_EQ(c.page->cellButton(c.cells), nullptr) << "no cell beyond the page's";
        // Taken once, before the presses below. It proves that a text is shown on the page, and
        // the press then ties the cell to its rule.
        const QStringList shown = labelTexts(*c.page);
        for (int i = 0; i < c.cells; ++i) {
            SCOPED_TRACE(i);
            const PlayModel &rule = c.page->dataArr().at(i);
            EXPECT_EQ(rule.Id(), QString::number(100 + i)) << "in the list's order";
            EXPECT_TRUE(shown.contains(rule.cellOddsText(c.decimals)));
            if (c.page != &special)
                EXPECT_TRUE(shown.contains(rule.Name()));
            if (c.page == &sum)  // as the member pages to the cell's two rows
                sum.contentScrollView()->setContentOffset(QPointF(0, sum.contentScrollView()->height() * (i / 10)));
            // Pressing through accessibility needs the cell to be reachable, so the sum page was
            // scrolled first. With i / 10, cells 0 to 9 use offset 0, cells 10 to 19 one view
            // height and cells 20 to 27 two.
            ASSERT_TRUE(view_testing::pressByAccessibility(c.page->cellButton(i)));
            EXPECT_EQ(c.page->currentRule()->Id(), rule.Id());
            EXPECT_EQ(c.page->winnumber()->text(), c.caption.arg(i));
        }
    }
    // 20000 / 5 = 4000 rows of 65, a height of 260000, while the cells themselves stop at
    // cellCount.
    EXPECT_EQ(sum.contentScrollView()->contentSize().height(), 65 * (rules / 5)) << "the height counts every rule";
}

// Only the latest fill shows: a long list still being read, or a rule list
// whose answer comes after a later request's, is dropped.
TEST(BetPickersTest, AFillSupersededBeforeItEndsIsDropped)
{
    ShuZiImageView sum(pickerFrame);
    // No wait stands between these two calls: the second must overtake the first while its 20000
    // rules are still being read.
    sum.sendShuZiPlayOdds(pickerEntry(20000));
    sum.sendShuZiPlayOdds(pickerEntry(3, {"甲", "乙", "丙"}));
    ASSERT_TRUE(filled(sum));
    EXPECT_EQ(sum.dataArr().size(), 3);
    EXPECT_EQ(sum.currentRule()->Name(), QStringLiteral("甲"));

    FakeOperator server;
    ASSERT_TRUE(server.listen());
    server.useAsServer();
    // Kind 1 answers late, kind 2 at once; kind 3, later still, shows the late answer has had its time.
    server.on("GET", QStringLiteral("/Api/Betting/GetruleList"), [](const RecordedRequest &request) {
        const QString kind = request.query.queryItemValue(QStringLiteral("playid"));
        // The names carry the kind asked for, so "丁2" shows which request filled the page.
        const QJsonObject reply{{"flag", 1}, {"result", pickerEntry(2, {"丁" + kind, "戊" + kind})[QStringLiteral("OddsList")]}};
        return FakeReply::json(reply).delayed(kind == "1" ? 400 : kind == "3" ? 1200 : 0);
    });
    sum.getPlayWithUrl(QStringLiteral("1"));
    // Waiting for the first request to arrive fixes the order of the two, and the late answer is
    // then surely the earlier request's.
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("/Api/Betting/GetruleList"), 1));
    sum.getPlayWithUrl(QStringLiteral("2"));
    // A page of its own, so that its request does not overtake the one under test. Asked last and
    // held for 1200 ms, its answer comes after the one held for 400 ms.
    DanShuangImageView clock(pickerFrame);
    clock.getPlayWithUrl(QStringLiteral("3"));
    ASSERT_TRUE(filled(sum));
    EXPECT_EQ(sum.currentRule()->Name(), QStringLiteral("丁2"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return clock.currentRule().has_value(); }));
    EXPECT_EQ(sum.currentRule()->Name(), QStringLiteral("丁2")) << "the earlier request's late answer is dropped";
    EXPECT_EQ(sum.dataArr().first().Name(), QStringLiteral("丁2"));
}
