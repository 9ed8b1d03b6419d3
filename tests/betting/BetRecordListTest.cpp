/*
 * Checks how the betting record list loads its pages, against a fake operator on a local server. A
 * test scripts replies by page number in `pages`, calls open(), loadMore() or refresh(), and waits
 * for the list's answered signal, which the fixture counts. It then compares the records shown,
 * the status text and the pages the server was asked for. Failed pages emit the signal as well, so
 * the same wait serves successes and failures.
 */
#include "betting/BetRecordList.h"

#include "Common/UserManager.h"
#include "platform/core/Clock.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>

namespace {

const QString recordsPath = QStringLiteral("/Api/Betting/GetBettingRecordList");

// `count` records of `page`, with the issues page * 100 + 1, + 2, ...
FakeReply page(int number, int count)
{
    // The issue tells which page a record came from: page(2, 3) holds 201, 202 and 203. Pages stay
    // distinct as long as none has more than 100 records.
    QJsonArray records;
    for (int i = 1; i <= count; ++i)
        records.append(QJsonObject{{"Issue", number * 100 + i}, {"Bet_str", "大,1,1.98,10"}});
    return FakeReply::json(QJsonObject{{"flag", 1}, {"result", records}});
}

// A reply and the status text that it leaves over the list.
struct ReplyCase {
    const char *what;
    FakeReply reply;
    // UTF-8; an empty text means that nothing stands over the list.
    const char *status;
};

class BetRecordListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        server.useAsServer();
        // The list sends this id as memberid, which the expected queries spell out.
        UserManager::sharedUser()->setMemberid(QStringLiteral("1001"));
        answerFromPages();
        QObject::connect(&list, &BetRecordList::answered, [this] { ++answers; });
    }
    void TearDown() override
    {
        // Done here and not in the tests, since tear-down also runs after a failed ASSERT has
        // ended a test early.
        Clock::setSource({});
        UserManager::sharedUser()->setMemberid({});
        // The environment outlives the fixture, so these are unset for whatever test runs next in
        // the process.
        for (const char *setting : {"TAVORAN_HOST_LIST", "TAVORAN_API_PORT", "TAVORAN_IMAGE_PORT"})
            qunsetenv(setting);
    }

    // The server answers each page from `pages`, an empty page where none is scripted.
    void answerFromPages()
    {
        // `pages` is looked up when a request comes in, so a test can change a reply between two
        // loads without scripting the server again.
        server.on("GET", recordsPath, [this](const RecordedRequest &request) {
            return pages.value(request.query.queryItemValue(QStringLiteral("page")).toInt(), page(0, 0));
        });
    }
    // Counts all answers since `answers` was last zero, so a test passes running totals: 1, then
    // 2, then 3.
    bool waitForAnswers(int count) { return testing_support::waitUntil([&] { return answers >= count; }); }
    // In the order the requests reached the server, including any that the network layer sent
    // again.
    QList<int> askedPages() const
    {
        QList<int> asked;
        for (const RecordedRequest &request : server.requests(recordsPath))
            asked << request.query.queryItemValue(QStringLiteral("page")).toInt();
        return asked;
    }
    QStringList issues() const
    {
        QStringList shown;
        for (const ResultModel &record : list.dataArr())
            shown << record.Issue();
        return shown;
    }
    static QStringList issuesOf(int number, int count)
    {
        QStringList expected;
        for (int i = 1; i <= count; ++i)
            expected << QString::number(number * 100 + i);
        return expected;
    }

    // Declared before `list`, so it is destroyed after it and outlives any request the list still
    // has open.
    FakeOperator server;
    QMap<int, FakeReply> pages;  // replies by page number
    BetRecordList list;
    int answers = 0;
};

}  // namespace

TEST_F(BetRecordListTest, OpensOnTheLastMonthInGmt8OrOnTheGivenDays)
{
    struct Case {
        const char *now;  // UTC
        const char *start;
        const char *end;
        qint64 lottery;
        const char *query;
    };
    // A month back from 31 March is cut to the last day of February: the 28th in 2017, the 29th in
    // the leap year 2016. In the third case 20:00 UTC is 04:00 on 1 April in GMT+8, so the span
    // starts on 1 March. Days that are given are sent as they stand, whatever the clock says.
    const Case cases[] = {
        {"2017-03-31T02:00:00Z", "", "", 1,
         "lotteryId=1&page=1&pagesize=10&status=0&memberid=1001&Iswon=-1&startdate=2017-02-28&enddate=2017-03-31"},
        {"2016-03-31T02:00:00Z", "", "", 3,
         "lotteryId=3&page=1&pagesize=10&status=0&memberid=1001&Iswon=-1&startdate=2016-02-29&enddate=2016-03-31"},
        // Already 1 April in GMT+8 while still 31 March in UTC.
        {"2017-03-31T20:00:00Z", "", "", 0,
         "lotteryId=0&page=1&pagesize=10&status=0&memberid=1001&Iswon=-1&startdate=2017-03-01&enddate=2017-04-01"},
        {"2017-03-31T02:00:00Z", "2019-01-05", "2019-01-05", 3,
         "lotteryId=3&page=1&pagesize=10&status=0&memberid=1001&Iswon=-1&startdate=2019-01-05&enddate=2019-01-05"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.now) + " " + c.start);
        // Forgets the earlier cases' requests, so that value(0) below is this case's own.
        server.clear();
        // The delay keeps the query under way while its status text is read.
        server.on("GET", recordsPath, page(1, 3).delayed(100));
        const qint64 now = QDateTime::fromString(QString::fromLatin1(c.now), Qt::ISODate).toMSecsSinceEpoch();
        Clock::setSource([now] { return now; });
        BetRecordList opened;
        opened.setLottreyID(c.lottery);
        opened.setStartTime(QString::fromLatin1(c.start));
        opened.setEndTime(QString::fromLatin1(c.end));
        bool answered = false;
        QObject::connect(&opened, &BetRecordList::answered, [&] { answered = true; });

        opened.open();
        EXPECT_EQ(opened.statusText(), QStringLiteral("查询中..."));
        ASSERT_TRUE(testing_support::waitUntil([&] { return answered; }));
        // Compares the whole query as text, so the order of the parameters counts too.
        EXPECT_EQ(server.requests(recordsPath).value(0).query.toString(), QString::fromLatin1(c.query));
        EXPECT_EQ(opened.dataArr().size(), 3);
        EXPECT_EQ(opened.statusText(), QString());
    }
}

TEST_F(BetRecordListTest, AFullPageAllowsTheNextAndAShortPageEndsTheList)
{
    pages = {{1, page(1, 10)}, {2, page(2, 3)}};
    list.open();
    ASSERT_TRUE(waitForAnswers(1));
    // The list asks for ten records a page, so ten received means that another page may follow.
    EXPECT_EQ(list.panduan(), 10);

    EXPECT_TRUE(list.loadMore());
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(issues(), issuesOf(1, 10) + issuesOf(2, 3));
    EXPECT_EQ(list.page(), 2);

    // Page 2 brought three records of a possible ten, so the list has ended and no page 3 is asked
    // for.
    EXPECT_FALSE(list.loadMore());

    list.refresh();
    ASSERT_TRUE(waitForAnswers(3));
    EXPECT_EQ(askedPages(), (QList<int>{1, 2, 1})) << "the refused load asked nothing";
    EXPECT_EQ(issues(), issuesOf(1, 10)) << "page 1 replaces the records";
    EXPECT_EQ(askedPages(), (QList<int>{1, 2, 1}));
}

TEST_F(BetRecordListTest, AFailedLaterPageIsAskedAgainByTheNextPull)
{
    // The 500 reply carries flag 1, yet it must count as a failure. Only the operator's own
    // refusal leaves a text over the list.
    const ReplyCase cases[] = {
        {"connection dropped", FakeReply::drop(), ""},
        {"server error", FakeReply::json(QJsonObject{{"flag", 1}}, 500), ""},
        {"refused", FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "x"}}), "查询失败"},
    };
    for (const ReplyCase &c : cases) {
        SCOPED_TRACE(c.what);
        server.clear();
        answerFromPages();
        pages = {{1, page(1, 10)}, {2, c.reply}};
        // The list is shared by the cases, so the count starts again and open() takes the list
        // back to page 1.
        answers = 0;
        list.open();
        ASSERT_TRUE(waitForAnswers(1));

        ASSERT_TRUE(list.loadMore());
        ASSERT_TRUE(waitForAnswers(2));
        // The page number falls back to the last page that arrived; left at 2, the next pull would
        // ask for page 3 and skip ten records.
        EXPECT_EQ(list.page(), 1);
        EXPECT_EQ(issues(), issuesOf(1, 10)) << "the earlier page stays";
        EXPECT_EQ(list.statusText(), QString::fromUtf8(c.status));

        pages[2] = page(2, 4);
        ASSERT_TRUE(list.loadMore());
        ASSERT_TRUE(waitForAnswers(3));
        // A dropped connection may be retried by the network layer: count the pages, not the requests.
        const QList<int> asked = askedPages();
        EXPECT_EQ(asked.last(), 2);
        EXPECT_FALSE(asked.contains(3));
        // Ten records and then four: the failed attempt left neither a gap nor duplicates.
        EXPECT_EQ(issues(), issuesOf(1, 10) + issuesOf(2, 4));
    }
}

TEST_F(BetRecordListTest, WhatTheFirstPageLeavesOverTheList)
{
    // The flag is accepted as the string "1" as well as the number, and a missing result reads as
    // an empty one. After a transport failure the querying text stays, unlike after a refusal.
    const ReplyCase cases[] = {
        {"no records", FakeReply::json(QJsonObject{{"flag", "1"}, {"result", QJsonArray()}}), "暂无游戏数据"},
        {"no result at all", FakeReply::json(QJsonObject{{"flag", 1}}), "暂无游戏数据"},
        {"refused", FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "x"}}), "查询失败"},
        {"not an envelope", FakeReply::json(QJsonArray{1, 2}), "查询失败"},
        {"transport failure", FakeReply::drop(), "查询中..."},
    };
    for (const ReplyCase &c : cases) {
        SCOPED_TRACE(c.what);
        pages = {{1, c.reply}};
        BetRecordList opened;
        bool answered = false;
        QObject::connect(&opened, &BetRecordList::answered, [&] { answered = true; });
        opened.open();
        ASSERT_TRUE(testing_support::waitUntil([&] { return answered; }));
        EXPECT_TRUE(opened.dataArr().isEmpty());
        EXPECT_EQ(opened.statusText(), QString::fromUtf8(c.status));
        EXPECT_FALSE(opened.loadMore()) << "no further page after an empty one";
    }

    // Now with a list that already shows records: unlike a failed later page, a refused first page
    // does not keep them.
    pages = {{1, page(1, 10)}};
    list.open();
    ASSERT_TRUE(waitForAnswers(1));
    pages = {{1, FakeReply::json(QJsonObject{{"flag", 0}})}};
    list.refresh();
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_TRUE(list.dataArr().isEmpty()) << "a refused page 1 empties the list";
    EXPECT_EQ(list.statusText(), QStringLiteral("查询失败"));
}

TEST_F(BetRecordListTest, APullDownDropsThePageUnderWayAndAPullUpWaitsForIt)
{
    pages = {{1, page(1, 10)}, {2, page(2, 10).delayed(400)}};
    list.open();
    ASSERT_TRUE(waitForAnswers(1));

    ASSERT_TRUE(list.loadMore());
    // Page 2 must have reached the server before the refresh, or there would be no load under way
    // to drop.
    ASSERT_TRUE(server.waitForRequests(recordsPath, 2));
    // True here does not mean a new request: the pages asked at the end hold page 2 only once.
    EXPECT_TRUE(list.loadMore()) << "still loading";
    EXPECT_EQ(list.page(), 2);

    // Page 1 now answers with issues 301 to 310, so the refreshed records can be told from the
    // first 101 to 110.
    pages[1] = page(3, 10);
    list.refresh();
    ASSERT_TRUE(waitForAnswers(2));
    // Without this wait the checks below could pass simply because the late reply had not come
    // yet.
    ASSERT_TRUE(testing_support::waitUntilAnswered());  // the late page 2 too
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(issues(), issuesOf(3, 10)) << "the late page 2 was dropped";
    EXPECT_EQ(askedPages(), (QList<int>{1, 2, 1}));
}

TEST_F(BetRecordListTest, AListThatGoesDropsItsReply)
{
    // The delay leaves time to delete the list while its request is still open.
    pages = {{1, page(1, 10).delayed(300)}};
    auto *leaving = new BetRecordList;
    bool answered = false;
    QObject::connect(leaving, &BetRecordList::answered, [&] { answered = true; });
    leaving->open();
    ASSERT_TRUE(server.waitForRequests(recordsPath, 1));
    delete leaving;
    // Waits until the reply has come in, as this is when a handler still holding the deleted list
    // would run.
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_FALSE(answered);
}
