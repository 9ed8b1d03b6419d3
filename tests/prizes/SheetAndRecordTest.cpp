/*
 * Tests the winners sheet and the record page against scripted operator replies. The sheet is
 * presented directly with a given amount, or by the wheel when the "motai" notification is posted.
 * The record page is pushed and then driven through its refresh header, which starts again at page
 * 1, and its footer, which asks for the next page. Replies are swapped while a page stays open, so
 * a new reply has to be registered before the refresh that fetches it.
 */
#include "tests/prizes/PrizesTesting.h"

#include "platform/core/NotificationCenter.h"
#include "platform/views/AttributedString.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/RefreshControl.h"
#include "prizes/ChoujiangViewController.h"
#include "prizes/GViewController.h"
#include "prizes/LotteryTableViewCell.h"
#include "ui/AccountTableViewCell.h"

#include <QJsonArray>

namespace {

using namespace prize_replies;

class SheetAndRecord : public PrizesTest {
protected:
    // moneyStr is set before presenting, so the sheet has the amount when it comes up. Returns
    // without waiting for the winners; callers do that.
    GViewController *presentSheet(const QString &money)
    {
        auto *sheet = new GViewController;
        sheet->moneyStr = money;
        navigation->topViewController()->presentViewController(sheet, false);
        return sheet;
    }
    ChoujiangViewController *openRecord()
    {
        auto *record = new ChoujiangViewController;
        navigation->pushViewController(record, false);
        // The request is awaited first, so that there is something for waitUntilAnswered to wait
        // for.
        EXPECT_TRUE(testing_support::waitUntil([this] { return !server.requests(recordsPath).isEmpty(); }));
        EXPECT_TRUE(testing_support::waitUntilAnswered());
        return record;
    }
    static QJsonArray wins(int count, int level = 1)
    {
        QJsonArray rows;
        // Rows differ only in the seconds, padded to two digits: i = 3 gives 12:30:03. Above 60
        // rows the times stop being valid.
        for (int i = 0; i < count; ++i)
            rows.append(win("trial01", "1.5", QStringLiteral("2018-05-01 12:30:%1").arg(i, 2, 10, QChar('0')), level));
        return rows;
    }
    // Answers record page n with pages[n - 1], and later pages with no rows.
    void recordPages(QList<FakeReply> pages)
    {
        // The list is captured by value because the handler outlives this call. A missing or
        // non-numeric pageindex reads as 0 and gets no rows.
        server.on("GET", recordsPath, [pages](const RecordedRequest &request) {
            const int page = request.query.queryItemValue("pageindex").toInt();
            return page >= 1 && page <= pages.size() ? pages.at(page - 1) : FakeReply::json(resultsReply(QJsonArray{}));
        });
    }
    QList<int> askedPages() const
    {
        QList<int> pages;
        for (const RecordedRequest &request : server.requests(recordsPath))
            pages << request.query.queryItemValue("pageindex").toInt();
        return pages;
    }
    static void pullUp(ChoujiangViewController *record)
    {
        record->refreshFooter->beginRefreshing();
        EXPECT_TRUE(testing_support::waitUntilAnswered());
    }
};

}  // namespace

TEST_F(SheetAndRecord, TheSheetShowsTheAmountInTwoSizesAndTheWinnersAsTheOperatorLaysThemOut)
{
    Animation::setInstant(true);
    server.on("GET", winnersPath,
              FakeReply::json(resultsReply(QJsonArray{win("lucky88", "66.6", "2026-12-15 09:12:30")})));
    GViewController *sheet = presentSheet(QStringLiteral("8.5"));
    ASSERT_TRUE(testing_support::waitUntil([sheet] { return sheet->dataArr.size() == 1; }));
    const AttributedString amount = sheet->moneyLab->attributedText();
    // Two decimals are made of 8.5. In the result, positions 0 to 3 are the number, 4 the blank
    // and 5 the start of the unit, which is where the small font begins.
    EXPECT_EQ(amount.string(), QStringLiteral("8.50 元宝"));
    EXPECT_EQ(amount.attributesAt(0).font->pixelSize(), 26);
    EXPECT_EQ(amount.attributesAt(4).font->pixelSize(), 26) << "the blank too";
    EXPECT_EQ(amount.attributesAt(5).font->pixelSize(), 14);
    EXPECT_EQ(sheet->nameLab->text(), QStringLiteral("幸运星"));
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    auto *row = static_cast<LotteryTableViewCell *>(sheet->table->cellForRow({0, 0}));
    ASSERT_NE(row, nullptr);
    // nameLab carries the time and timeLab the winner here, so go by the values, not the label
    // names.
    EXPECT_EQ(row->nameLab->text(), QStringLiteral("2026-12-15 09:12:30"));
    EXPECT_EQ(row->timeLab->text(), QStringLiteral("lucky88"));
    EXPECT_EQ(row->moneyLab->text(), QStringLiteral("66.60元宝"));
    EXPECT_EQ(row->img->imageUrl().path(), QStringLiteral("/photos/winner.png"));
    sheet->dismissViewController(false);
    ASSERT_TRUE(testing_support::waitUntil([this] { return !shownSheet(); }));

    // An object, a string and null in place of the array must each read as no winners.
    for (const QJsonValue &results : {QJsonValue(QJsonObject{{"a", 1}}), QJsonValue("rows"), QJsonValue()}) {
        server.on("GET", winnersPath, FakeReply::json(resultsReply(results)));
        // waitForRequests takes a total, and the server still holds the earlier sheets' requests;
        // hence the count taken before presenting.
        const int asked = int(server.requests(winnersPath).size());
        GViewController *other = presentSheet(QStringLiteral("0"));
        ASSERT_TRUE(server.waitForRequests(winnersPath, asked + 1));
        ASSERT_TRUE(testing_support::waitUntilAnswered());
        EXPECT_TRUE(other->dataArr.isEmpty());
        EXPECT_EQ(other->moneyLab->text(), QStringLiteral("0.00 元宝"));
        other->guanbiAction();
        ASSERT_TRUE(testing_support::waitUntil([this] { return !shownSheet(); }));
    }
}

TEST_F(SheetAndRecord, TheWheelRevealsTheSheetsPartsAfterItsCounter)
{
    const struct {
        QSizeF screen;
        qint64 revealMs;
    } cases[] = {{{375, 667}, 300}, {{414, 736}, 200}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.revealMs);
        ASSERT_TRUE(Screen::setSize(c.screen));
        // Instant for opening the wheel only. The reveal has to run on the manual clock, so that
        // is in place before the notification starts the counter.
        Animation::setInstant(true);
        LotteryViewController *wheel = openWheel(gifts({gift("g1", 2, "8.5")}));
        Animation::setInstant(false);
        ManualClock clock;
        // The sheet must be up as soon as post returns; nothing is awaited before shownSheet.
        NotificationCenter::defaultCenter().post(QStringLiteral("motai"));
        GViewController *sheet = shownSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->moneyStr, QString()) << "no claim opened the packet: the sheet names no gift's amount";
        const QList<View *> parts{sheet->topImg, sheet->guanbi, sheet->photoImg, sheet->lab};
        // The checks bracket the reveal: for 300 ms the parts are still hidden at 290 and shown at
        // 310.
        clock.advance(c.revealMs - 10);
        for (View *part : parts)
            EXPECT_TRUE(part->isHidden());
        clock.advance(20);
        for (View *part : parts)
            EXPECT_FALSE(part->isHidden());
        closeSheet();
        navigation->popViewController(false);
    }
}

TEST_F(SheetAndRecord, TheRecordPagesOnAndAsksAFailedPageAgain)
{
    recordPages({FakeReply::json(resultsReply(wins(10))), FakeReply::json(resultsReply(QJsonArray{}))});
    ChoujiangViewController *record = openRecord();
    EXPECT_EQ(record->dataArr().size(), 10);
    pullUp(record);
    EXPECT_EQ(record->dataArr().size(), 10) << "an empty page keeps the rows";
    EXPECT_TRUE(record->tishiLab->isHidden());
    // The empty page still counts as fetched, so the next pull asks for page 3.
    EXPECT_EQ(record->page(), 2);
    pullUp(record);
    EXPECT_EQ(askedPages(), (QList<int>{1, 2, 3}));

    // A failed page is asked again, not skipped: in transport and refused.
    recordPages({FakeReply::json(resultsReply(wins(10))), FakeReply::drop()});
    record->refreshHeader->beginRefreshing();
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    pullUp(record);
    // A failure leaves the page number alone, so the next pull asks for page 2 again.
    EXPECT_EQ(record->page(), 1);
    recordPages({FakeReply::json(resultsReply(wins(10))), FakeReply::json(QJsonObject{{"flag", 0}})});
    pullUp(record);
    EXPECT_EQ(record->page(), 1);
    recordPages({FakeReply::json(resultsReply(wins(10))), FakeReply::json(resultsReply(wins(3)))});
    pullUp(record);
    // The first three requests are skipped. The rest run 1, 2, 2, 2, with perhaps more 2s if the
    // network layer sends the dropped GET again, so no exact list is compared.
    EXPECT_EQ(askedPages().mid(3).first(), 1);
    EXPECT_FALSE(askedPages().mid(3).contains(3)) << "page 2 asked until it came";
    EXPECT_EQ(record->dataArr().size(), 13);
    EXPECT_FALSE(record->refreshFooter->isRefreshing());
    // FullyDecoded turns %26 back into the ampersand; the default decoding leaves it encoded.
    EXPECT_EQ(server.requests(recordsPath).first().query.queryItemValue("memberid", QUrl::FullyDecoded),
              QStringLiteral("10&01"));
}

TEST_F(SheetAndRecord, AnEmptyOrFailedFirstPageSaysSoUntilRowsCome)
{
    // An object in place of the rows reads as an empty page, while a refusal and a dropped
    // connection both read as a failure.
    const struct {
        FakeReply first;
        const char *hint;
    } cases[] = {
        {FakeReply::json(resultsReply(QJsonArray{})), "暂无红包记录"},
        {FakeReply::json(resultsReply(QJsonObject{})), "暂无红包记录"},
        {FakeReply::json(QJsonObject{{"flag", 0}}), "获取失败，请重试"},
        {FakeReply::drop(), "获取失败，请重试"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hint);
        // Forgets the previous case's requests, which would otherwise satisfy openRecord's first
        // wait at once.
        server.clear();
        recordPages({c.first});
        ChoujiangViewController *record = openRecord();
        EXPECT_EQ(record->tishiLab->text(), QString::fromUtf8(c.hint));
        EXPECT_TRUE(view_testing::isShown(record->tishiLab));
        recordPages({FakeReply::json(resultsReply(wins(2)))});
        record->refreshHeader->beginRefreshing();
        ASSERT_TRUE(testing_support::waitUntilAnswered());
        EXPECT_TRUE(record->tishiLab->isHidden());
        EXPECT_EQ(record->dataArr().size(), 2);
        EXPECT_FALSE(record->refreshHeader->isRefreshing());
        navigation->popViewController(false);
    }
}

TEST_F(SheetAndRecord, RecordRowsShowTheLevelInItsColourAndTheTimeSplit)
{
    recordPages({FakeReply::json(resultsReply(QJsonArray{win("m", "8.5", "2018-05-01 12:30:45", 5)}))});
    ChoujiangViewController *record = openRecord();
    auto *row = static_cast<AccountTableViewCell *>(record->tableV->cellForRow({0, 0}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->nianyueLab->text(), QStringLiteral("2018-05-01"));
    EXPECT_EQ(row->timeLab->text(), QStringLiteral("12:30:45"));
    EXPECT_EQ(row->jineLab->text(), QStringLiteral("五星红包"));
    EXPECT_EQ(row->jineLab->textColor(), QColor::fromRgbF(0.518f, 0.0f, 1.0f));
    EXPECT_EQ(row->chongLab->text(), QStringLiteral("8.50元宝"));
    EXPECT_TRUE(row->touzhuLab->isHidden());
    EXPECT_TRUE(row->qiLab->isHidden());

    // The same cell drawn again for a row of level 7.
    recordPages({FakeReply::json(resultsReply(QJsonArray{win("m", "1", "2018-05-02", 7)}))});
    record->refreshHeader->beginRefreshing();
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    auto *again = static_cast<AccountTableViewCell *>(record->tableV->cellForRow({0, 0}));
    ASSERT_NE(again, nullptr);
    // Level 7 gets no name, and a time without a blank has no second half. Both labels must be
    // emptied, or the reused cell would still show 五星红包 and 12:30:45.
    EXPECT_EQ(again->jineLab->text(), QString());
    EXPECT_EQ(again->nianyueLab->text(), QStringLiteral("2018-05-02"));
    EXPECT_EQ(again->timeLab->text(), QString());
}
