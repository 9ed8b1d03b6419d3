/*
 * Checks the list of account changes: its paging, the hint shown when there is nothing to list,
 * and the way a record fills a cell. The footer asks for the next page only while the last one was
 * full, ten rows, a count the screen keeps in backPage(); the header starts again at page 1 and
 * replaces the rows. The paging cases pull these controls and compare the rows with the server's
 * request log, while the last case hands records straight to fillCell().
 */
#include "account/AccountViewController.h"
#include "platform/views/Color.h"
#include "platform/views/RefreshControl.h"
#include "platform/views/TableView.h"
#include "tests/account/AccountForms.h"
#include "ui/AccountTableViewCell.h"

#include <QJsonArray>

using AccountRecordsTest = AccountFormTest;

namespace {

// Every record carries the id 7, and ten of them must still make ten rows, so the list may not
// merge rows by id.
QJsonObject record(const QString &type, const QString &value, const QString &addTime)
{
    return {{"id", 7}, {"type", type}, {"value", value}, {"add_time", addTime}};
}

}  // namespace

TEST_F(AccountRecordsTest, PagesAfterFullPagesOnlyAndStopsAtAShortOne)
{
    auto *screen = open(new AccountViewController);
    ASSERT_TRUE(testing_support::waitUntil([&] { return screen->dataArr().size() == 10; }));
    EXPECT_EQ(decoded(lastRequest(account_replies::amountRecordsPath), QStringLiteral("page")), QStringLiteral("1"));
    EXPECT_EQ(decoded(lastRequest(account_replies::amountRecordsPath), QStringLiteral("memberid")), QStringLiteral("10001"));
    EXPECT_EQ(screen->backPage(), 10);
    EXPECT_FALSE(view_testing::isShown(screen->tishiLab()));
    view_testing::saveShot(QStringLiteral("account-records"));

    screen->refreshFooter->beginRefreshing();
    // The count falls to 0 as the request goes out and takes the new page's size when it arrives.
    // The data set gives pages of 10, 10 and 3, hence 20 and then 23 rows.
    EXPECT_EQ(screen->backPage(), 0);
    ASSERT_TRUE(testing_support::waitUntil([&] { return screen->dataArr().size() == 20; }));
    EXPECT_EQ(decoded(lastRequest(account_replies::amountRecordsPath, 2), QStringLiteral("page")), QStringLiteral("2"));
    screen->refreshFooter->beginRefreshing();
    ASSERT_TRUE(testing_support::waitUntil([&] { return screen->dataArr().size() == 23; }));
    EXPECT_EQ(screen->backPage(), 3);
    // The last page had 3 rows, so this pull ends in NoMoreData at once. The wait before the count
    // gives a request sent by mistake time to reach the log.
    screen->refreshFooter->beginRefreshing();
    EXPECT_EQ(screen->refreshFooter->state(), RefreshControl::State::NoMoreData);
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_EQ(server.requests(account_replies::amountRecordsPath).size(), 3);

    screen->refreshHeader->beginRefreshing();
    // The fourth request is logged before its answer is applied, so the wait also needs the header
    // to have finished. Ten rows afterwards, and not 33, show that the old ones were replaced.
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return server.requests(account_replies::amountRecordsPath).size() == 4 && !screen->refreshHeader->isRefreshing(); }));
    EXPECT_EQ(decoded(lastRequest(account_replies::amountRecordsPath, 4), QStringLiteral("page")), QStringLiteral("1"));
    EXPECT_EQ(screen->dataArr().size(), 10);
}

TEST_F(AccountRecordsTest, AnEmptyNextPageStopsPagingAndKeepsTheRows)
{
    QJsonArray ten;
    for (int i = 0; i < 10; ++i)
        ten.append(record(QStringLiteral("1"), QStringLiteral("1.00"), QStringLiteral("2026-12-01 10:00:00")));
    // The handler runs after this statement and so keeps its own copy of the rows. Page 1 gets all
    // ten and any other page an empty list.
    server.on("GET", account_replies::amountRecordsPath, [ten](const RecordedRequest &request) {
        const bool first = request.query.queryItemValue(QStringLiteral("page")) == QLatin1String("1");
        return FakeReply::json(QJsonObject{{"flag", 1}, {"result", first ? ten : QJsonArray()}});
    });
    auto *screen = open(new AccountViewController);
    ASSERT_TRUE(testing_support::waitUntil([&] { return screen->dataArr().size() == 10; }));
    screen->refreshFooter->beginRefreshing();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !screen->refreshFooter->isRefreshing(); }));
    EXPECT_EQ(screen->dataArr().size(), 10);
    EXPECT_EQ(screen->backPage(), 0);
    // Only the hint's text is read here, not whether it is on screen, since the ten rows are still
    // listed.
    EXPECT_EQ(screen->tishiLab()->text(), QStringLiteral("暂无账变数据"));
    screen->refreshFooter->beginRefreshing();
    EXPECT_EQ(screen->refreshFooter->state(), RefreshControl::State::NoMoreData);
}

TEST_F(AccountRecordsTest, TheHintSaysWhyTheListIsEmpty)
{
    // A flag sent as the text "1" counts as success, a refusal gives the fixed failure text and
    // not the server's msg, and a result that is no array counts as an empty list.
    const QList<std::pair<QJsonObject, QString>> cases{
        {QJsonObject{{"flag", "1"}, {"result", QJsonArray()}}, QStringLiteral("暂无账变数据")},
        {QJsonObject{{"flag", 0}, {"msg", "busy"}}, QStringLiteral("获取失败")},
        {QJsonObject{{"flag", 1}, {"result", "none"}}, QStringLiteral("暂无账变数据")},
    };
    for (const auto &[reply, hint] : cases) {
        SCOPED_TRACE(hint.toStdString());
        server.on("GET", account_replies::amountRecordsPath, FakeReply::json(reply));
        auto *screen = open(new AccountViewController);
        ASSERT_TRUE(testing_support::waitUntil([&] { return screen->tishiLab()->text() == hint; }));
        EXPECT_TRUE(view_testing::isShown(screen->tishiLab()));
        EXPECT_TRUE(screen->dataArr().isEmpty());
        navigation->popToRootViewController(false);
    }
}

TEST_F(AccountRecordsTest, RowsShowTheKindTheSignedAmountAndTheSplitTime)
{
    server.on("GET", account_replies::amountRecordsPath, FakeReply::json(QJsonObject{{"flag", 1}, {"result", QJsonArray()}}));
    auto *screen = open(new AccountViewController);
    // Kind n has its name at index n - 1, so kind 1 is 充值; kinds 14 to 16 share 其它.
    const QStringList names{"充值", "投注", "中奖", "回水", "赠送", "提现", "代理商返利", "提现驳回",
                            "转账", "扣款", "撤单", "介绍佣金", "红包", "其它", "其它", "其它"};
    // One cell takes all the records in turn, as a reused table cell does, so each fill has to
    // overwrite what the one before left.
    AccountTableViewCell cell(QStringLiteral("Account"));
    for (int kind = 1; kind <= 16; ++kind) {
        screen->fillCell(cell, AccountModel::withDictionary(record(QString::number(kind), "1.00", "2018-05-06 12:30:00")));
        EXPECT_EQ(cell.chongLab->text(), names.at(kind - 1)) << kind;
    }
    // Kinds outside 1 to 16 or not numeric leave the name blank, which also means clearing the 其它
    // of the round before. A time without a space goes whole to the date label and empties the
    // other.
    for (const QString &kind : {QStringLiteral("0"), QStringLiteral("17"), QStringLiteral("abc"), QString()}) {
        screen->fillCell(cell, AccountModel::withDictionary(record(kind, "1.00", "2018-05-06")));
        EXPECT_EQ(cell.chongLab->text(), QString()) << kind.toStdString();
        EXPECT_EQ(cell.nianyueLab->text(), QStringLiteral("2018-05-06"));
        EXPECT_EQ(cell.timeLab->text(), QString());
    }
    screen->fillCell(cell, AccountModel::withDictionary(record("2", "20.00", "2018-05-06 12:30:00")));
    EXPECT_EQ(cell.jineLab->text(), QStringLiteral("+20.00"));
    EXPECT_EQ(cell.jineLab->textColor(), Color::rgb(217, 32, 48));
    EXPECT_EQ(cell.nianyueLab->text(), QStringLiteral("2018-05-06"));
    EXPECT_EQ(cell.timeLab->text(), QStringLiteral("12:30:00"));
    // A negative amount keeps its own minus and is not red; the plus above was added by the cell's
    // filling, as the record held just 20.00.
    screen->fillCell(cell, AccountModel::withDictionary(record("2", "-20.00", "2018-05-06 12:30:00")));
    EXPECT_EQ(cell.jineLab->text(), QStringLiteral("-20.00"));
    EXPECT_NE(cell.jineLab->textColor(), Color::rgb(217, 32, 48));
    EXPECT_TRUE(cell.touzhuLab->isHidden());
    EXPECT_TRUE(cell.qiLab->isHidden());
}
