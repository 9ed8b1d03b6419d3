/*
 * Drives the earnings list and the share rules screen against the fixture's scripted server, then
 * checks both what was asked and what is shown. Replies have to be scripted before a screen is
 * opened, because opening it already sends its first requests. Earnings replies are picked by the
 * `page` query value, so a test can fail one page and serve another. The helpers wait on the total
 * of recorded requests and then on the screen's loading state, so no check runs against a
 * half-filled list.
 */
#include "agency/VipEECell.h"
#include "agency/VipEarnings.h"
#include "agency/VipshareVC.h"
#include "platform/views/Label.h"
#include "platform/views/RefreshControl.h"
#include "tests/agency/AgencyScreens.h"

#include <QJsonArray>
#include <QMap>

namespace {

// Rows are numbered from `first`, so a second page can continue the first: (11, 3) gives 会员11 to
// 会员13 with prices 11.50 to 13.50. Odd numbers get userstatus -1, even ones 1.
QJsonArray earningRows(int first, int count)
{
    QJsonArray rows;
    for (int i = first; i < first + count; ++i)
        rows.append(QJsonObject{{"nick_name", QStringLiteral("会员%1").arg(i)},
                                {"userstatus", i % 2 ? -1 : 1},
                                {"price", QStringLiteral("%1.50").arg(i)},
                                {"userlevel", i}});
    return rows;
}

FakeReply rowsReply(const QJsonArray &rows) { return FakeReply::json(QJsonObject{{"flag", 1}, {"result", rows}}); }

class VipScreensTest : public AgencyScreenTest {
protected:
    // Answers each page from `pages`; a page not in it gets no rows.
    void answerPages(const QMap<int, FakeReply> &pages)
    {
        // The handler holds its own copy of `pages`, so callers may pass a temporary map. A
        // request whose page is missing or not a number reads as page 0.
        server.on("GET", agency_replies::vipProfitPath, [pages](const RecordedRequest &request) {
            return pages.value(request.query.queryItemValue("page").toInt(), rowsReply({}));
        });
    }
    QStringList pagesAsked() const
    {
        // In the order asked and with repeats kept, so a page asked again after a failure shows up
        // twice.
        QStringList pages;
        for (const RecordedRequest &request : server.requests(agency_replies::vipProfitPath))
            pages << request.query.queryItemValue("page");
        return pages;
    }
    VipEarnings *openEarnings()
    {
        // Opening sends the request for page 1 by itself. The wait for one request is only
        // meaningful while no earlier request to this path is recorded.
        auto *earnings = open(new VipEarnings);
        EXPECT_TRUE(settled(earnings, 1));
        return earnings;
    }
    // `asked` pages have been asked and the last answered.
    bool settled(VipEarnings *earnings, int asked)
    {
        // The request is awaited first, since a screen that has not asked yet is not loading
        // either. `asked` is the total recorded so far, not the number of new requests.
        return server.waitForRequests(agency_replies::vipProfitPath, asked) &&
               testing_support::waitUntil([&] { return !earnings->isLoading(); });
    }
    // A pull up: true when it asked for a page.
    bool pull(VipEarnings *earnings)
    {
        // Taken before the pull, so the wait below is for exactly one request more.
        const int before = int(server.requests(agency_replies::vipProfitPath).size());
        earnings->refreshFooter->beginRefreshing();
        // Looked at before any waiting: a footer with no more data sends nothing, and the wait for
        // another request would run out.
        if (earnings->refreshFooter->state() == RefreshControl::State::NoMoreData)
            return false;
        EXPECT_TRUE(settled(earnings, before + 1));
        return true;
    }
    static QString hint(VipEarnings *earnings)
    {
        // A hidden label may still hold an old text, so hidden counts as no hint.
        return earnings->tishiLab->isHidden() ? QString() : earnings->tishiLab->text();
    }
};

}  // namespace

TEST_F(VipScreensTest, EarningsPageOnlyAfterAFullPageAndAskALostPageAgain)
{
    // `pulls` counts gestures and `asked` the requests, the one sent on opening included. Two
    // pulls with pages 1 and 2 asked therefore mean that the second pull sent nothing.
    struct Case {
        QString name;
        QMap<int, FakeReply> pages;
        int pulls;
        QStringList asked;
        int rows;
        QString hint;
        bool noMoreData;
    };
    // In the first case opening brings 10 rows, the first pull brings 3 more from page 2, and the
    // second pull asks nothing because 3 is less than a full page of 10. With page 2 lost, both
    // pulls ask for page 2, the 10 rows stay and the footer remains usable. In the refused case
    // flag 0 outweighs the ten rows sent along with it: none is taken and the pull asks nothing.
    const QList<Case> cases{
        {"full then short", {{1, rowsReply(earningRows(1, 10))}, {2, rowsReply(earningRows(11, 3))}}, 2,
         {"1", "2"}, 13, {}, true},
        {"short", {{1, rowsReply(earningRows(1, 9))}}, 1, {"1"}, 9, {}, true},
        {"none", {{1, rowsReply({})}}, 1, {"1"}, 0, "暂无收益记录", true},
        {"empty page 2", {{1, rowsReply(earningRows(1, 10))}}, 2, {"1", "2"}, 10, {}, true},
        {"page 2 lost", {{1, rowsReply(earningRows(1, 10))}, {2, FakeReply::json(QJsonObject{{"flag", 1}}, 500)}}, 2, {"1", "2", "2"}, 10,
         "获取失败", false},
        {"refused", {{1, FakeReply::json(QJsonObject{{"flag", 0}, {"result", earningRows(1, 10)}})}}, 1, {"1"}, 0,
         "获取失败", true},
    };
    for (const Case &c : cases) {
        // Drops the requests of the case before, so that the waits and `pagesAsked` count from
        // zero again.
        server.clear();
        answerPages(c.pages);
        VipEarnings *earnings = openEarnings();
        for (int i = 0; i < c.pulls; ++i)
            pull(earnings);
        EXPECT_EQ(pagesAsked(), c.asked) << c.name.toStdString();
        EXPECT_EQ(earnings->dataArr().size(), c.rows) << c.name.toStdString();
        EXPECT_EQ(hint(earnings), c.hint) << c.name.toStdString();
        EXPECT_EQ(earnings->refreshFooter->state() == RefreshControl::State::NoMoreData, c.noMoreData)
            << c.name.toStdString();
        // Comes after the last check, because `earnings` is not to be read once its screen has
        // been popped.
        navigation->popViewController(false);
    }
}

TEST_F(VipScreensTest, ALostPageIsAskedAgainAndItsRowsFollowTheFirstPage)
{
    // The body of page 2 says flag 1, but its status is 500: the status alone must make the page
    // count as lost.
    answerPages({{1, rowsReply(earningRows(1, 10))}, {2, FakeReply::json(QJsonObject{{"flag", 1}}, 500)}});
    VipEarnings *earnings = openEarnings();
    // Read before the first pull, while the request for page 1 is the only one recorded.
    EXPECT_EQ(decoded(onlyQuery(agency_replies::vipProfitPath), "memberid"), "10001");
    EXPECT_EQ(decoded(onlyQuery(agency_replies::vipProfitPath), "pageSize"), "10");
    ASSERT_TRUE(pull(earnings));
    // Without the step back from 2 to 1 the next pull would ask for page 3, and the rows of page 2
    // would never arrive.
    EXPECT_EQ(earnings->page(), 1) << "stepped back";
    // Page 1 is left out on purpose: a screen that started over from page 1 would now get no rows
    // and miss the count of 12 below.
    answerPages({{2, rowsReply(earningRows(11, 2))}});
    ASSERT_TRUE(pull(earnings));
    EXPECT_EQ(pagesAsked(), (QStringList{"1", "2", "2"}));
    ASSERT_EQ(earnings->dataArr().size(), 12);
    // Index 10 is the first place after the ten rows of page 1, so this row shows that page 2 was
    // appended and not put in front.
    EXPECT_EQ(earnings->dataArr().at(10).nick_name(), QStringLiteral("会员11"));
    // The hint raised by the lost page has to go once the retry succeeds.
    EXPECT_TRUE(earnings->tishiLab->isHidden());
}

TEST_F(VipScreensTest, AnEarningsRowShowsItsMemberConditionPriceAndLevelAsSent)
{
    // The three rows vary the type and presence of each value. Only userstatus -1 reads 未满足, while
    // "0" and an empty string read 满足. A price sent as the number 8 shows as 8, and a missing
    // price or level leaves its label blank.
    answerPages({{1, rowsReply(QJsonArray{QJsonObject{{"nick_name", "小明"}, {"userstatus", -1}, {"price", "12.50"}, {"userlevel", 3}},
                                          QJsonObject{{"nick_name", "阿杰"}, {"userstatus", "0"}, {"price", 8}, {"userlevel", "VIP2"}},
                                          QJsonObject{{"nick_name", "星辰"}, {"userstatus", ""}}})}});
    VipEarnings *earnings = openEarnings();
    // The table's cells are looked up right below, so the layout has to be done first.
    earnings->view()->layoutIfNeeded();
    const QList<QStringList> shown{{"小明", "未满足", "12.50", "3"}, {"阿杰", "满足", "8", "VIP2"}, {"星辰", "满足", "", ""}};
    for (int row = 0; row < shown.size(); ++row) {
        auto *cell = qobject_cast<VipEECell *>(earnings->downTable->cellForRow({0, row}));
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ((QStringList{cell->lab1->text(), cell->lab2->text(), cell->lab3->text(), cell->lab4->text()}), shown.at(row));
    }
    // An underline that is not set at all counts as none, so this fails for a plain title too.
    EXPECT_TRUE(earnings->shareBut->attributedTitle().attributesAt(0).underline.value_or(false));
}

TEST_F(VipScreensTest, EarningsAndTheShareRulesShowTheLocalDataSet)
{
    // Nothing is scripted in this test, so both screens show the data the fixture serves by
    // default.
    VipEarnings *earnings = openEarnings();
    ASSERT_EQ(earnings->dataArr().size(), 10);
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("vip_earnings")).isEmpty());
    ASSERT_TRUE(view_testing::tap(earnings->shareBut));
    auto *rules = qobject_cast<VipshareVC *>(navigation->topViewController());
    ASSERT_TRUE(rules);
    // The four tiers and the condition text are awaited together, so it does not matter which of
    // them is filled first.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return rules->dataArr().size() == 4 && rules->touqiLab->text().contains(QStringLiteral("20"));
    }));
    EXPECT_EQ(rules->touqiLab->text(), QStringLiteral("1.条件:VIP分享所发展的用户每天投注满 20 次;"));
    EXPECT_TRUE(rules->tishiLab->isHidden());
    rules->view()->layoutIfNeeded();
    EXPECT_TRUE(view_testing::findLabel(QStringLiteral("100000-1000000")));
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("vip_share_rules")).isEmpty());
}

TEST_F(VipScreensTest, RefusedTiersSayLostWhileTheConditionFillsAndAConditionOnlyInResultChangesNothing)
{
    // The refusal carries a row all the same, so the empty list checked below shows that flag 0
    // keeps it out.
    server.on("GET", agency_replies::waterRatePath, FakeReply::json(QJsonObject{{"flag", 0}, {"result", QJsonArray{QJsonObject{{"name", "x"}}}}}));
    auto *rules = open(new VipshareVC);
    // Kept as the text to compare with: the condition counts as filled once the label differs from
    // it.
    const QString layoutText = rules->touqiLab->text();
    // The tiers and the condition are separate requests: one being refused must not stop the other
    // from filling its label.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !rules->tishiLab->isHidden() && rules->tishiLab->text() == QStringLiteral("获取失败"); }));
    ASSERT_TRUE(testing_support::waitUntil([&] { return rules->touqiLab->text() != layoutText; }));
    EXPECT_TRUE(rules->dataArr().isEmpty());
    navigation->popViewController(false);

    // Here the count of 5 sits inside `result` and not at the top level, where the screen looks
    // for it.
    server.on("GET", agency_replies::conditionPath,
              FakeReply::json(QJsonObject{{"flag", 1}, {"result", QJsonObject{{"vip_votecount", 5}}}}));
    rules = open(new VipshareVC);
    // Two in total: the first screen of this test has already asked once.
    ASSERT_TRUE(server.waitForRequests(agency_replies::conditionPath, 2));
    // A recorded request does not mean that its reply has been handled, so the text is read only
    // after this wait.
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    // The place of the number stays empty, which leaves the two spaces around it side by side. A 5
    // here would mean the nested value had been used.
    EXPECT_EQ(rules->touqiLab->text(), QStringLiteral("1.条件:VIP分享所发展的用户每天投注满  次;"))
        << "the top-level value, absent here";
}
