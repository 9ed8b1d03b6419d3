/*
 * Checks the drop-down panel that loads the last ten draws of a game. Once added to the top screen
 * it shows a loading text, asks the server for one page of ten and, when draws arrive, fills its
 * table, grows to fit and hands the first draw to a callback. Without draws the text stays visible
 * and the callback is not called. The callback and the show flag are set before the panel joins
 * the view tree.
 */
#include "betting/RecentlyTenQiCell.h"
#include "betting/RecentlyTenQiView.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "tests/betting/BettingScreens.h"

namespace {

const QString tenQiPath = QStringLiteral("/Api/Betting/GetIssueResultList");

QJsonObject draw(int issue, const QString &numbers)
{
    // The sum is always 13, which fits 1,5,7, and is sent apart from the numbers.
    return {{"Issue", QString::number(issue)}, {"RealResult", numbers}, {"SumValue", 13}, {"RealWin", "小,单"}};
}

class RecentlyTenQiTest : public BettingScreenTest {
protected:
    RecentlyTenQiView *open(qint64 lottery, RecentlyTenQiView::LastQi lastqi = {})
    {
        // The panel starts with height 0 and gets its real height after the reply.
        auto *panel = new RecentlyTenQiView(QRectF(10, RecentlyTenQiView::openTop(), Screen::width() - 20, 0), lottery);
        panel->setLastqi(std::move(lastqi));
        panel->setIsShow(true);
        navigation->topViewController()->view()->addSubview(panel);
        return panel;
    }
};

TEST_F(RecentlyTenQiTest, TenDrawsListTenRowsAndHandTheLatestOn)
{
    QJsonArray draws;
    // Issues count down from 900100, so the latest draw comes first. The second has no numbers
    // yet.
    for (int i = 0; i < 10; ++i)
        draws.append(draw(900100 - i, i == 1 ? QString() : QStringLiteral("1,5,7")));
    server.on("GET", tenQiPath, FakeReply::json(QJsonObject{{"flag", 1}, {"result", draws}}));
    QList<QString> handed;
    RecentlyTenQiView *panel = open(3, [&](const Lottery10Model &latest) { handed << latest.Issue(); });
    EXPECT_EQ(panel->lab()->text(), QStringLiteral("获取中..."));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !handed.isEmpty(); }));
    EXPECT_EQ(handed, QList<QString>{QStringLiteral("900100")});
    const QUrlQuery query = server.requests(tenQiPath).first().query;
    EXPECT_EQ(query.toString(), QStringLiteral("lotteryId=3&page=1&pagesize=10"));
    panel->layoutIfNeeded();
    // Ten rows of 30 take 300 of the 322; the rest is the panel's own room.
    EXPECT_EQ(panel->frame(), QRectF(10, 155, Screen::width() - 20, 322));
    EXPECT_TRUE(panel->lab()->isHidden());
    panel->myTableView()->layoutIfNeeded();
    EXPECT_EQ(panel->myTableView()->numberOfRows(0), 10);
    EXPECT_EQ(panel->myTableView()->rectForRow({0, 9}).height(), 30);
    auto *first = static_cast<RecentlyTenQiCell *>(panel->myTableView()->cellForRow({0, 0}));
    auto *empty = static_cast<RecentlyTenQiCell *>(panel->myTableView()->cellForRow({0, 1}));
    ASSERT_TRUE(first && empty);
    EXPECT_EQ(first->qiNumLab->text(), QStringLiteral("第 900100 期"));
    EXPECT_EQ(first->resultsLab->text(), QStringLiteral("1 + 5 + 7 = 13 (小,单)"));
    // The row prints the sum it was sent and does not add up the numbers, so an empty list still
    // ends in "= 13".
    EXPECT_EQ(empty->resultsLab->text(), QStringLiteral(" = 13 (小,单)"));
    view_testing::saveShot(QStringLiteral("last_ten_draws"));

    panel->setIsShow(false);
    // Closing may delete the panel. QPointer turns null in that case, so the check can accept both
    // a deleted and a merely detached panel without touching freed memory.
    QPointer<RecentlyTenQiView> closing = panel;
    panel->cancelMe();
    EXPECT_TRUE(!closing || !closing->superview());
}

TEST_F(RecentlyTenQiTest, EmptyAndRefusedRepliesShowTheirTexts)
{
    struct Case {
        const char *name;
        FakeReply reply;
        QString shown;
    };
    // Only a successful reply with no draws changes the text to 获取失败。; a refusal or a dropped
    // connection leaves the loading text standing.
    const QList<Case> cases = {
        {"no draws", FakeReply::json(QJsonObject{{"flag", 1}, {"result", QJsonArray()}}), "获取失败。"},
        {"refused", FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "x"}}), "获取中..."},
        {"transport failure", FakeReply::drop(), "获取中..."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clear();
        server.on("GET", tenQiPath, c.reply);
        int handed = 0;
        RecentlyTenQiView *panel = open(1, [&](const Lottery10Model &) { ++handed; });
        ASSERT_TRUE(server.waitForRequests(tenQiPath, 1));
        // Two of the cases change nothing on screen, so there is no state to wait for. The test
        // waits for the answer instead, or it would read the texts before the reply was handled.
        ASSERT_TRUE(testing_support::waitUntilAnswered());
        EXPECT_EQ(panel->lab()->text(), c.shown);
        EXPECT_FALSE(panel->lab()->isHidden());
        EXPECT_EQ(panel->myTableView()->numberOfRows(0), 0);
        EXPECT_EQ(handed, 0);
        panel->cancelMe();
    }
}

TEST_F(RecentlyTenQiTest, TheTallScreenPutsThePanelLower)
{
    Screen::setTall(true);
    EXPECT_EQ(RecentlyTenQiView::openTop(), 179);
    // The tall flag is shared by the whole process; left on, it would move the panel by 24 in
    // tests that expect 155.
    Screen::setTall(false);
    EXPECT_EQ(RecentlyTenQiView::openTop(), 155);
}

}  // namespace
