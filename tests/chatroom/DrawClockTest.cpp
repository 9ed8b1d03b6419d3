#include "chatroom/DrawClock.h"

#include "platform/core/Gmt8.h"
#include "platform/core/ManualClock.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <deque>
#include <optional>

namespace {

const QString currentIssue = QStringLiteral("/Api/Betting/GetCurrentIssue");
const QString previousIssue = QStringLiteral("/Api/Betting/GetPreIssue");

// A room that records what the clock asks of it and lets the test answer requests.
class RecordingRoom : public DrawClockHost {
public:
    struct Asked {
        QString path;
        Reply done;
        Failed failed;
        qint64 atMs;
    };

    void request(const QString &url, Reply done, Failed failed) override
    {
        const QString path = QUrl(url).path();
        if (autoCurrentIssue && path == QLatin1String("/Api/Betting/GetCurrentIssue"))
            return done(autoCurrentIssue());
        if (autoCurrentIssue)
            return;
        asked.push_back({path, std::move(done), std::move(failed), TimerQueue::now()});
    }
    RoomHeader &clockHeader() override { return header; }
    void showHeader() override
    {
        shownCounts.append(header.resiTime.text);
        if (onShowHeader)
            onShowHeader();
    }
    void showAlert(const QString &, const QString &text) override { alerts.append(text); }
    void sendSystemShowTouZhuIfoView(const QString &text, const QString &) override { notices.append(text); }
    void sendSystemBriefMessage(const QString &text) override { notices.append(text); }
    void sendXiTongNews() override { notices.append(QStringLiteral("60 s")); }
    void sendXiTongNewsa() override { notices.append(QStringLiteral("draw")); }
    bool isConnectIM() const override { return connected; }
    void againConectXmpp() override { ++reconnects; }
    void getClientIfKui() override { ++winLossAsks; }
    void liftExpiredMute(qint64 serverSeconds) override { lastServerSeconds = serverSeconds; }
    void betLimits(qint64 &minimum, qint64 &single, qint64 &total) const override
    {
        minimum = 10;
        single = 5000;
        total = 20000;
    }
    void setIssueStr(const QString &issue) override { pickerIssue = issue; }

    // Answers the oldest unanswered request to `path`; false when there is none.
    bool answer(const QString &path, const QJsonObject &reply)
    {
        const std::optional<Asked> oldest = take(path);
        if (oldest)
            oldest->done(reply);
        return oldest.has_value();
    }
    // Fails the oldest unanswered request to `path`; false when there is none.
    bool fail(const QString &path, const QString &text = QStringLiteral("网络不给力,请检查网络"))
    {
        const std::optional<Asked> oldest = take(path);
        if (oldest)
            oldest->failed(text);
        return oldest.has_value();
    }
    std::optional<Asked> take(const QString &path)
    {
        const auto found = std::find_if(asked.begin(), asked.end(), [&](const Asked &a) { return a.path == path; });
        if (found == asked.end())
            return std::nullopt;
        Asked oldest = std::move(*found);
        asked.erase(found);
        return oldest;
    }
    int askedCount(const QString &path) const
    {
        return int(std::count_if(asked.begin(), asked.end(), [&](const Asked &a) { return a.path == path; }));
    }
    int openingNotices() const
    {
        return int(std::count_if(notices.begin(), notices.end(),
                                 [](const QString &n) { return n.contains(QStringLiteral("现在可以开始下注")); }));
    }
    int sealingNotices() const
    {
        return int(std::count_if(notices.begin(), notices.end(),
                                 [](const QString &n) { return n.contains(QStringLiteral("已封盘")); }));
    }

    RoomHeader header;
    std::function<QJsonObject()> autoCurrentIssue;  // answers the current issue at once
    std::function<void()> onShowHeader;
    std::deque<Asked> asked;
    QStringList shownCounts, notices, alerts;
    QString pickerIssue;
    int winLossAsks = 0;
    bool connected = true;
    int reconnects = 0;
    qint64 lastServerSeconds = 0;
};

QJsonObject issueReply(qint64 second, const QString &curtime = QStringLiteral("2026-03-01 12:00:00"),
                       const QString &issue = QStringLiteral("901234"), const QString &status = QStringLiteral("1"))
{
    return QJsonObject{{"flag", 1}, {"curtime", curtime}, {"second", second}, {"issale", 1},
                       {"result", QJsonObject{{"Issue", issue}, {"Status", status}}}};
}

QJsonObject previousReply(const QString &issue, const QString &numbers, int status)
{
    return QJsonObject{{"msg", "获取成功"}, {"RealWin", "大,双"},
                       {"result", QJsonObject{{"Issue", issue}, {"RealResult", numbers}, {"SumValue", "15"}, {"Status", status}}}};
}

class DrawClockTest : public ::testing::Test {
protected:
    ManualClock time{1772337600000};  // 2026-03-01 12:00:00 GMT+8
    RecordingRoom room;
};

// A room whose operator answers every request after its latency, with issues
// that follow the manual clock: issue n (901300 + n) ends n issue lengths
// after `firstEndMs`, its `second` counts the seconds left rounded up, and it
// is drawn, final, `drawnAfterMs` after its end. It records what the room is
// told of each issue ("opening 901300", "sealing", "minute", "draw", "win/loss").
class ServedRoom : public RecordingRoom {
public:
    ServedRoom(ManualClock &time, qint64 lottery, qint64 firstEndMs, qint64 drawnAfterMs)
        : m_time(time), m_lengthMs(lottery == 3 ? 210000 : 300000), m_firstEndMs(firstEndMs), m_drawnAfterMs(drawnAfterMs)
    {
    }
    ~ServedRoom() override
    {
        for (const TimerQueue::Id id : m_timers)
            TimerQueue::cancel(id);
    }

    void request(const QString &url, Reply done, Failed) override
    {
        const bool current = QUrl(url).path() == currentIssue;
        const QJsonObject reply = current ? currentReply() : previousReply();
        if (current && holdNextCurrent) {
            // Answered with "no issue on sale" half a second after the request that follows it is sent.
            holdNextCurrent = false;
            m_held = [done, reply = QJsonObject{{"flag", 0}, {"curtime", reply.value("curtime")}}] { done(reply); };
            return;
        }
        if (current && m_held)
            later(500, std::exchange(m_held, {}));
        later(current ? currentLatencyMs : previousLatencyMs, [done, reply] { done(reply); });
    }
    void sendSystemShowTouZhuIfoView(const QString &text, const QString &qiNum) override
    {
        RecordingRoom::sendSystemShowTouZhuIfoView(text, qiNum);
        const QString kind = text.contains(QStringLiteral("★★现在可以开始下注★★")) ? QStringLiteral("opening")
                             : text.contains(QStringLiteral("已封盘"))               ? QStringLiteral("sealing")
                                                                                     : text;
        tell(kind, qiNum.mid(1, qiNum.size() - 3));  // 【901300期】
    }
    void sendXiTongNews() override { tell(QStringLiteral("minute"), clock->nowLottery().Issue()); }
    void sendXiTongNewsa() override { tell(QStringLiteral("draw"), clock->lastLottery().Issue()); }
    void getClientIfKui() override { tell(QStringLiteral("win/loss"), clock->lastQiStr()); }

    qint64 endOf(int n) const { return m_firstEndMs + n * m_lengthMs; }
    static QString issue(int n) { return QString::number(901300 + n); }
    QJsonObject currentReply(const QString &status = QStringLiteral("1")) const
    {
        const int n = currentNow();
        const qint64 second = (endOf(n) - m_time.nowMs() + 999) / 1000;
        return QJsonObject{{"flag", 1}, {"curtime", curtime()}, {"second", second}, {"issale", 1},
                           {"result", QJsonObject{{"Issue", issue(n)}, {"Status", status}}}};
    }
    QJsonObject previousReply() const
    {
        const int n = currentNow();
        const bool drawn = m_time.nowMs() >= endOf(n - 1) + m_drawnAfterMs;
        return QJsonObject{{"msg", "获取成功"}, {"RealWin", "大,双"},
                           {"result", QJsonObject{{"Issue", issue(n - 1)}, {"RealResult", drawn ? "3,5,7" : ""},
                                                  {"SumValue", "15"}, {"Status", drawn ? 4 : 1}}}};
    }
    // Runs `work` `ms` from now; it never runs once the room has gone.
    void later(qint64 ms, std::function<void()> work) { m_timers.append(TimerQueue::schedule(ms, 0, std::move(work))); }

    const DrawClock *clock = nullptr;
    qint64 currentLatencyMs = 20, previousLatencyMs = 20;
    bool holdNextCurrent = false;
    std::function<void(const QString &kind)> onTold;
    QStringList told;

private:
    // The issue on sale now: the first that has not ended.
    int currentNow() const
    {
        int n = 0;
        while (endOf(n) <= m_time.nowMs())
            ++n;
        return n;
    }
    QString curtime() const
    {
        return Gmt8::format(QDateTime::fromMSecsSinceEpoch(m_time.nowMs()), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    void tell(const QString &kind, const QString &issue)
    {
        told.append(kind + QLatin1Char(' ') + issue);
        if (onTold)
            onTold(kind);
    }

    ManualClock &m_time;
    qint64 m_lengthMs, m_firstEndMs, m_drawnAfterMs;
    std::function<void()> m_held;
    QList<TimerQueue::Id> m_timers;
};

}  // namespace

TEST_F(DrawClockTest, OpeningNoticeNeedsElevenSecondsOfBetting)
{
    struct Case {
        qint64 lottery, second;
        bool notice;
    } cases[] = {{1, 39, true}, {1, 38, false}, {3, 24, true}, {3, 23, false}, {2, 200, false}};
    for (const Case &c : cases) {
        RecordingRoom fresh;
        DrawClock clock(fresh, c.lottery);
        const QString curtime = c.lottery == 2 ? QStringLiteral("2026-03-01 05:00:00") : QStringLiteral("2026-03-01 12:00:00");
        clock.handleCurrentIssue(issueReply(c.second, curtime), DrawClock::Form::Standalone);
        ASSERT_EQ(fresh.openingNotices(), c.notice ? 1 : 0) << "lottery " << c.lottery << ", second " << c.second;
        if (c.notice)
            EXPECT_TRUE(fresh.notices.first().contains(QStringLiteral("单注10起，5000封顶，总注20000封顶")));
        EXPECT_EQ(fresh.pickerIssue, QStringLiteral("901234"));
    }
}

TEST_F(DrawClockTest, SaleHoursAreStrictAtBothEnds)
{
    struct Case {
        qint64 lottery;
        const char *curtime;
        bool open;
    } cases[] = {
        {1, "2026-03-01 09:00:00", false}, {1, "2026-03-01 23:55:00", false}, {1, "2026-03-01 09:00:01", true},
        {1, "2026-03-01 23:54:59", true},  {2, "2026-03-01 00:00:00", false}, {2, "2026-03-01 09:00:00", false},
        {2, "2026-03-01 08:59:59", true},  {3, "2026-03-01 23:59:59", true},  {3, "2026-03-01", false},
        {1, "12:00", false},                {3, "", false},
    };
    for (const Case &c : cases) {
        DrawClock clock(room, c.lottery);
        EXPECT_EQ(clock.checkIsCanTouzhu(QString::fromLatin1(c.curtime), c.lottery), c.open)
            << c.lottery << " at " << c.curtime;
    }
    EXPECT_TRUE(DrawClock::checkCanadaIsCanTouZhu(QStringLiteral("2026-03-01 20:30:00"), QStringLiteral("20:00:00"),
                                                  QStringLiteral("21:00:00")));
    EXPECT_FALSE(DrawClock::checkCanadaIsCanTouZhu(QStringLiteral("2026-03-01 20:00:00"), QStringLiteral("20:00:00"),
                                                   QStringLiteral("21:00:00")));
    EXPECT_FALSE(DrawClock::checkCanadaIsCanTouZhu(QStringLiteral("2026-03-01 20:30:00"), QStringLiteral("20"),
                                                   QStringLiteral("21:00:00")));
}

TEST_F(DrawClockTest, OutsideSaleHoursStopsTheClockAndSaysSo)
{
    DrawClock clock(room, 1);
    clock.handleCurrentIssue(issueReply(200, QStringLiteral("2026-03-01 23:58:00")), DrawClock::Form::Standalone);
    EXPECT_TRUE(clock.isNotTouZhuTime());
    EXPECT_FALSE(clock.countdownRunning());
    EXPECT_FALSE(room.header.outTime.hidden);
    EXPECT_EQ(room.header.outTime.text, QStringLiteral("本游戏开售时间9:00~23:55"));
    EXPECT_TRUE(room.header.resiTime.hidden);
    EXPECT_EQ(room.askedCount(previousIssue), 1);
    ASSERT_EQ(room.notices.size(), 1);
    EXPECT_TRUE(room.notices.first().contains(QStringLiteral("停售时间段")));
}

TEST_F(DrawClockTest, ASecondOfTenStartsSealedAndAsksAgainTwelveSecondsLater)
{
    DrawClock clock(room, 1);
    clock.handleCurrentIssue(issueReply(10), DrawClock::Form::Standalone);
    EXPECT_EQ(room.header.resiTime.text, RoomHeader::sealed());
    EXPECT_EQ(room.sealingNotices(), 1);  // the first sealing since the room opened
    time.advance(11999);
    EXPECT_EQ(room.askedCount(currentIssue), 0);
    EXPECT_EQ(room.sealingNotices(), 1);
    time.advance(1);
    EXPECT_EQ(room.askedCount(currentIssue), 1);
    EXPECT_FALSE(clock.countdownRunning());

    // A later issue that starts sealed adds its notice only when the counter reaches 0.
    room.answer(currentIssue, issueReply(10, QStringLiteral("2026-03-01 12:00:12"), QStringLiteral("901235")));
    time.advance(12000);
    EXPECT_EQ(room.sealingNotices(), 1);
}

TEST_F(DrawClockTest, CountdownPassesZeroIntoTheSealing)
{
    DrawClock clock(room, 1);
    clock.handleCurrentIssue(issueReply(31), DrawClock::Form::Standalone);  // counter 3
    EXPECT_EQ(room.header.resiTime.text, QStringLiteral("0分 03秒"));
    time.advance(2000);
    EXPECT_EQ(room.header.resiTime.text, QStringLiteral("0分 01秒"));
    EXPECT_EQ(room.sealingNotices(), 0);
    time.advance(1000);
    EXPECT_EQ(room.header.resiTime.text, RoomHeader::sealed());
    EXPECT_EQ(room.sealingNotices(), 1);
    time.advance(29000);
    EXPECT_EQ(room.sealingNotices(), 1);
    EXPECT_EQ(room.askedCount(currentIssue), 0);
    time.advance(1000);  // S + 2 after the reply
    EXPECT_EQ(room.askedCount(currentIssue), 1);
}

TEST_F(DrawClockTest, AStoppedSaleShowsSoThroughCountdownAndSealing)
{
    DrawClock clock(room, 1);
    clock.handleCurrentIssue(issueReply(31, QStringLiteral("2026-03-01 12:00:00"), QStringLiteral("9"), QStringLiteral("-1")),
                             DrawClock::Form::Standalone);
    for (int step = 0; step < 34; ++step) {
        EXPECT_EQ(room.header.resiTime.text, QStringLiteral("当前期已停售")) << "step " << step;
        time.advance(1000);
    }
}

TEST_F(DrawClockTest, SecondOfMinusFiveAsksAtTheFirstStep)
{
    DrawClock clock(room, 1);
    clock.handleCurrentIssue(issueReply(-5), DrawClock::Form::Standalone);
    EXPECT_EQ(room.askedCount(currentIssue), 1);
    EXPECT_EQ(room.sealingNotices(), 0);
}

TEST_F(DrawClockTest, ARestartBetweenTheTwoPollingMarksPollsAtTheSecond)
{
    DrawClock clock(room, 1);
    clock.handlePreviousIssue(previousReply(QStringLiteral("901233"), QStringLiteral("3,5,7"), 4),
                              DrawClock::Form::Entry);
    clock.restart();
    ASSERT_TRUE(room.answer(currentIssue, issueReply(255 + 28)));  // counter 4:15
    EXPECT_EQ(room.askedCount(previousIssue), 1);                   // the result shown is asked again
    room.asked.clear();
    time.advance(9000);
    EXPECT_EQ(room.askedCount(previousIssue), 0);
    time.advance(1000);  // 4:05
    EXPECT_EQ(room.askedCount(previousIssue), 1);
    EXPECT_EQ(room.header.lastResults.text, RoomHeader::unknownResult());
    EXPECT_EQ(room.openingNotices(), 0);  // a restart's issue has no opening notice
}

TEST_F(DrawClockTest, TheFirstPreviousResultIsNeverAnnouncedLaterFinalOnesOnce)
{
    DrawClock clock(room, 1);
    clock.handleCurrentIssue(issueReply(300), DrawClock::Form::Entry);
    ASSERT_EQ(room.askedCount(previousIssue), 1);  // polling starts with the first issue
    room.answer(previousIssue, previousReply(QStringLiteral("901233"), QStringLiteral("1,2,3"), 4));
    EXPECT_EQ(room.header.lastResults.text, QStringLiteral("1 + 2 + 3 = 15 (大,双)"));
    EXPECT_FALSE(room.notices.contains(QStringLiteral("draw")));
    EXPECT_EQ(room.winLossAsks, 1);

    time.advance(10000);  // the poll ends at its next multiple of ten
    EXPECT_EQ(room.askedCount(previousIssue), 0);

    // The next issue asks the previous result at once; not drawn yet, it is polled from 4:20.
    time.advance(292000);
    ASSERT_TRUE(room.answer(currentIssue, issueReply(300, QStringLiteral("2026-03-01 12:05:02"), QStringLiteral("901235"))));
    ASSERT_TRUE(room.answer(previousIssue, previousReply(QStringLiteral("901234"), QString(), 1)));
    EXPECT_EQ(room.header.lastResults.text, RoomHeader::unknownResult());
    time.advance(11999);
    EXPECT_EQ(room.askedCount(previousIssue), 0);
    time.advance(1);  // 4:20
    ASSERT_TRUE(room.answer(previousIssue, previousReply(QStringLiteral("901234"), QStringLiteral("3,5,7"), 4)));
    EXPECT_EQ(room.notices.count(QStringLiteral("draw")), 1);
    EXPECT_EQ(room.winLossAsks, 2);
    time.advance(120000);
    EXPECT_EQ(room.askedCount(previousIssue), 0);
    EXPECT_EQ(room.notices.count(QStringLiteral("draw")), 1);
}

TEST_F(DrawClockTest, AMalformedCurtimeLeavesTheClockUnknown)
{
    for (const char *curtime : {"", "2026-03", "2026-03-01 25:61:00", "not a time"}) {
        RecordingRoom fresh;
        fresh.header.resiTime.text = QStringLiteral("3分 00秒");
        DrawClock clock(fresh, 1);
        clock.handleCurrentIssue(issueReply(200, QString::fromLatin1(curtime)), DrawClock::Form::Standalone);
        EXPECT_EQ(fresh.header.resiTime.text, RoomHeader::fetching()) << curtime;
        EXPECT_FALSE(clock.countdownRunning());
        EXPECT_TRUE(fresh.notices.isEmpty());
    }
    DrawClock clock(room, 1);
    clock.handleCurrentIssue(QJsonObject{{"flag", 1}}, DrawClock::Form::Entry);
    clock.handlePreviousIssue(QJsonObject{}, DrawClock::Form::Entry);
    clock.handlePreviousIssue(QJsonObject{{"msg", "获取成功"}, {"result", 5}}, DrawClock::Form::Standalone);
    EXPECT_EQ(room.header.lastResults.text, RoomHeader::unknownResult());
}

TEST_F(DrawClockTest, IssaleMissingIsMaintenanceOnlyAtEntry)
{
    QJsonObject reply = issueReply(200);
    reply.remove(QStringLiteral("issale"));
    DrawClock entry(room, 1);
    entry.handleCurrentIssue(reply, DrawClock::Form::Entry);
    EXPECT_EQ(room.header.canadaStopLab.text, QStringLiteral("维护中..."));
    EXPECT_FALSE(entry.countdownRunning());

    RecordingRoom other;
    DrawClock standalone(other, 1);
    standalone.handleCurrentIssue(reply, DrawClock::Form::Standalone);
    EXPECT_TRUE(standalone.countdownRunning());
}

TEST_F(DrawClockTest, CanadaHaltShowsWhenSalesResume)
{
    DrawClock clock(room, 3);
    clock.handleCurrentIssue(QJsonObject{{"flag", 0}, {"curtime", "2026-03-01 20:30:00"}, {"opentime", "20:00:00"},
                                         {"endtime", "21:00:00"}, {"description", "21:00"}},
                             DrawClock::Form::Standalone);
    EXPECT_FALSE(room.header.canadaStopLab.hidden);
    EXPECT_EQ(room.header.canadaOpenLab.text, QStringLiteral("开售时间21:00"));
    EXPECT_TRUE(room.header.nowQi.hidden);
    EXPECT_EQ(room.askedCount(previousIssue), 1);
    ASSERT_EQ(room.notices.size(), 1);
    EXPECT_TRUE(room.notices.first().contains(QStringLiteral("再次开售时间21:00")));
    EXPECT_FALSE(clock.countdownRunning());
}

// Steps that each come late (as a busy one-second timer's do) never add up:
// after an hour of issues every count still changes within 50 ms of the
// server's count from its last reply.
TEST_F(DrawClockTest, AfterAnHourTheCountdownKeepsTheServersTime)
{
    constexpr qint64 issueMs = 300000, lateMs = 15, hourMs = 3600000;
    const qint64 startedAt = TimerQueue::now();
    qint64 issueEnd = startedAt + issueMs;
    qint64 serverSealing = 0;  // when the server's count of its last reply reaches the sealing
    room.autoCurrentIssue = [&] {
        const qint64 now = TimerQueue::now();
        while (issueEnd - now < 2000)
            issueEnd += issueMs;
        const qint64 second = (issueEnd - now) / 1000;
        serverSealing = now + (second - 28) * 1000;
        return issueReply(second);
    };
    time.setLateness(lateMs);
    qint64 worst = 0, steps = 0;
    DrawClock clock(room, 1);
    // A countdown step shows the header before it counts down; at an issue's opening the
    // counter is still the last one of the issue before, at most 0.
    room.onShowHeader = [&] {
        const qint64 shown = clock.counter(), now = TimerQueue::now();
        if (shown <= 0 || now < startedAt + hourMs)
            return;
        ++steps;
        worst = qMax(worst, qAbs(serverSealing - now - shown * 1000));
    };
    clock.handleCurrentIssue(room.autoCurrentIssue(), DrawClock::Form::Standalone);
    time.advance(hourMs + issueMs);
    EXPECT_GT(steps, 200);
    EXPECT_GE(worst, lateMs) << "the steps came late";
    EXPECT_LT(worst, 50);
}

TEST_F(DrawClockTest, AnExpiredMuteIsLiftedAtTheServersTime)
{
    DrawClock clock(room, 1);
    clock.handleCurrentIssue(issueReply(200, QStringLiteral("2026-03-01 23:58:00")), DrawClock::Form::Standalone);
    EXPECT_EQ(room.lastServerSeconds, Gmt8::parse(QStringLiteral("2026-03-01 23:58:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                          .toSecsSinceEpoch());
}

TEST_F(DrawClockTest, AFailedCurrentIssueIsAskedAgainUntilAnsweredWithOnePopUp)
{
    DrawClock clock(room, 1);
    clock.requestSurplusDateData();
    ASSERT_TRUE(room.fail(currentIssue));
    EXPECT_EQ(room.alerts, QStringList{QStringLiteral("网络不给力,请检查网络")});
    for (int failure = 0; failure < 3; ++failure) {
        time.advance(ReAsk::delayMs - 1);
        EXPECT_EQ(room.askedCount(currentIssue), 0);
        time.advance(1);
        ASSERT_EQ(room.askedCount(currentIssue), 1);
        if (failure < 2)
            ASSERT_TRUE(room.fail(currentIssue));
    }
    EXPECT_EQ(room.alerts.size(), 1);
    ASSERT_TRUE(room.answer(currentIssue, issueReply(200)));
    EXPECT_TRUE(clock.countdownRunning());
    time.advance(ReAsk::delayMs);
    EXPECT_EQ(room.askedCount(currentIssue), 0);

    // After an answer the next run of failures shows its pop-up again.
    clock.restart();
    ASSERT_TRUE(room.fail(currentIssue));
    EXPECT_EQ(room.alerts.size(), 2);
}

TEST_F(DrawClockTest, OneReAskWaitsAtATimeAndNoneOutlivesTheClock)
{
    {
        DrawClock clock(room, 1);
        clock.requestSurplusDateData();
        clock.requestSurplusDateData();
        ASSERT_TRUE(room.fail(currentIssue));
        ASSERT_TRUE(room.fail(currentIssue));
        time.advance(ReAsk::delayMs);
        EXPECT_EQ(room.askedCount(currentIssue), 1);
        ASSERT_TRUE(room.fail(currentIssue));

        // A restart asks at once and drops the ask still waiting.
        time.advance(ReAsk::delayMs / 2);
        clock.restart();
        EXPECT_EQ(room.askedCount(currentIssue), 1);
        time.advance(ReAsk::delayMs);
        EXPECT_EQ(room.askedCount(currentIssue), 1);
        ASSERT_TRUE(room.fail(currentIssue));
    }
    time.advance(ReAsk::delayMs);  // the room has gone: nothing is asked
    EXPECT_EQ(room.askedCount(currentIssue), 0);
}

// Bets read the clock's state: only an open issue takes them.
TEST_F(DrawClockTest, TheStateSaysWhatTheClockKnowsOfTheIssue)
{
    DrawClock clock(room, 3);
    EXPECT_EQ(clock.state(), DrawState::Waiting);
    struct Case {
        const char *what;
        QJsonObject reply;
        DrawState state;
    } cases[] = {
        {"open", issueReply(200), DrawState::Open},
        {"sealed", issueReply(10), DrawState::Sealed},
        {"stopped", issueReply(200, QStringLiteral("2026-03-01 12:00:00"), QStringLiteral("9"), QStringLiteral("-1")),
         DrawState::SaleStopped},
        {"maintenance", QJsonObject{{"flag", 1}, {"curtime", "2026-03-01 12:00:00"}, {"second", 200}, {"issale", "0"}},
         DrawState::Maintenance},
        {"halt", QJsonObject{{"flag", 0}, {"curtime", "2026-03-01 20:30:00"}, {"opentime", "20:00:00"}, {"endtime", "21:00:00"}},
         DrawState::Halt},
        {"no server time", QJsonObject{{"flag", 1}}, DrawState::Waiting},
    };
    for (const Case &c : cases) {
        clock.handleCurrentIssue(issueReply(200), DrawClock::Form::Standalone);
        clock.handleCurrentIssue(c.reply, DrawClock::Form::Standalone);
        EXPECT_EQ(clock.state(), c.state) << c.what;
    }
    clock.handleCurrentIssue(issueReply(200), DrawClock::Form::Standalone);
    clock.restart();
    EXPECT_EQ(clock.state(), DrawState::Waiting);

    DrawClock beijing(room, 1);
    beijing.handleCurrentIssue(issueReply(200, QStringLiteral("2026-03-01 23:58:00")), DrawClock::Form::Standalone);
    EXPECT_EQ(beijing.state(), DrawState::OutsideSaleHours);
    beijing.handleCurrentIssue(issueReply(31), DrawClock::Form::Standalone);  // open for three counts
    EXPECT_EQ(beijing.state(), DrawState::Open);
    time.advance(3000);
    EXPECT_EQ(beijing.state(), DrawState::Sealed);
}

// The one-minute warning comes in both forms; only a standalone countdown reconnects a chat that is down.
TEST_F(DrawClockTest, TheOneMinuteWarningAndItsReconnect)
{
    struct Case {
        DrawClock::Form form;
        bool connected;
        int reconnects;
    } cases[] = {
        {DrawClock::Form::Entry, false, 0},
        {DrawClock::Form::Standalone, false, 1},
        {DrawClock::Form::Standalone, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.form) * 10 + c.connected);
        RecordingRoom fresh;
        fresh.connected = c.connected;
        DrawClock clock(fresh, 1);
        clock.handleCurrentIssue(issueReply(62 + 28), c.form);  // counter 1:02
        time.advance(1999);
        EXPECT_FALSE(fresh.notices.contains(QStringLiteral("60 s")));
        time.advance(1);
        EXPECT_EQ(fresh.notices.count(QStringLiteral("60 s")), 1);
        EXPECT_EQ(fresh.reconnects, c.reconnects);
        time.advance(1000);
        EXPECT_EQ(fresh.notices.count(QStringLiteral("60 s")), 1);
        EXPECT_EQ(fresh.reconnects, c.reconnects);
    }
}

// With a drawn previous result shown, the issue's polling starts at the first mark it passes.
TEST_F(DrawClockTest, ThePollingMarksOfEachLotteryAndForm)
{
    using Form = DrawClock::Form;
    struct Case {
        qint64 lottery;
        Form form;
        qint64 counter;  // at the reply
        qint64 pollsAt;  // the counter when the polling starts; 0 for none
    } cases[] = {
        {3, Form::Entry, 200, 190},      {3, Form::Standalone, 200, 190},  // 3:10
        {3, Form::Entry, 185, 180},      {3, Form::Standalone, 185, 177},  // 3:00 at entry, 2:57 standalone
        {3, Form::Entry, 179, 0},        {3, Form::Standalone, 176, 0},
        {1, Form::Entry, 265, 260},      {1, Form::Standalone, 265, 260},  // 4:20
        {1, Form::Entry, 255, 0},        {1, Form::Standalone, 255, 245},  // 4:05 standalone only
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("lottery %1, %2, from %3").arg(c.lottery).arg(int(c.form)).arg(c.counter).toStdString());
        RecordingRoom fresh;
        DrawClock clock(fresh, c.lottery);
        clock.handlePreviousIssue(previousReply(QStringLiteral("901233"), QStringLiteral("1,2,3"), 4), Form::Entry);
        clock.handleCurrentIssue(issueReply(c.counter + (c.lottery == 3 ? 13 : 28)), c.form);
        ASSERT_EQ(fresh.askedCount(previousIssue), 1);  // the result shown is asked again at once
        fresh.asked.clear();
        const qint64 openedAt = TimerQueue::now();
        time.advance((c.counter - 120) * 1000);
        if (!c.pollsAt) {
            EXPECT_EQ(fresh.askedCount(previousIssue), 0);
            continue;
        }
        ASSERT_GE(fresh.askedCount(previousIssue), 1);
        EXPECT_EQ(fresh.asked.front().atMs - openedAt, (c.counter - c.pollsAt) * 1000);
        EXPECT_EQ(fresh.header.lastResults.text, RoomHeader::unknownResult());
    }
}

// A standalone reply with a sign-out code is left to the HTTP client; inside the
// combined reply such a code is just another flag.
TEST_F(DrawClockTest, SignOutCodesAreIgnoredOnlyInAStandaloneReply)
{
    struct Case {
        qint64 flag;
        DrawClock::Form form;
        bool read;
    } cases[] = {
        {-2, DrawClock::Form::Standalone, false},
        {-4, DrawClock::Form::Standalone, false},
        {-2, DrawClock::Form::Entry, true},
        {-4, DrawClock::Form::Entry, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("flag %1, form %2").arg(c.flag).arg(int(c.form)).toStdString());
        RecordingRoom fresh;
        DrawClock clock(fresh, 1);
        QJsonObject reply = issueReply(200, QStringLiteral("2026-03-01 23:58:00"));
        reply.insert(QStringLiteral("flag"), c.flag);
        clock.handleCurrentIssue(reply, c.form);
        EXPECT_EQ(clock.isNotTouZhuTime(), c.read);
        EXPECT_EQ(fresh.lastServerSeconds != 0, c.read);
        EXPECT_EQ(fresh.header.outTime.hidden, !c.read);
        EXPECT_FALSE(clock.countdownRunning());
        EXPECT_EQ(clock.state(), c.read ? DrawState::OutsideSaleHours : DrawState::Waiting);

        // Inside the hours such a code opens nothing in either form.
        reply.insert(QStringLiteral("curtime"), QStringLiteral("2026-03-01 12:00:00"));
        clock.handleCurrentIssue(reply, c.form);
        EXPECT_FALSE(clock.countdownRunning());
        EXPECT_TRUE(fresh.pickerIssue.isEmpty());
    }
}

// No issue on sale ("flag" 0) is a halt only for lottery 3 and only strictly inside its window.
TEST_F(DrawClockTest, AHaltReplyOutsideTheWindowOrForLotteryOneDoesNothing)
{
    struct Case {
        qint64 lottery;
        const char *curtime;
    } cases[] = {{3, "2026-03-01 19:30:00"}, {3, "2026-03-01 21:00:00"}, {1, "2026-03-01 20:30:00"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.curtime);
        RecordingRoom fresh;
        DrawClock clock(fresh, c.lottery);
        clock.handleCurrentIssue(QJsonObject{{"flag", 0}, {"curtime", c.curtime}, {"opentime", "20:00:00"},
                                             {"endtime", "21:00:00"}, {"description", "21:00"}},
                                 DrawClock::Form::Standalone);
        EXPECT_TRUE(fresh.header.canadaStopLab.hidden);
        EXPECT_TRUE(fresh.header.canadaOpenLab.hidden);
        EXPECT_TRUE(fresh.notices.isEmpty());
        EXPECT_EQ(fresh.askedCount(previousIssue), 0);
        EXPECT_FALSE(clock.countdownRunning());
        EXPECT_EQ(clock.state(), DrawState::Waiting);
    }
}

// A request still on its way when a restart asks again fails late: the
// countdown of the newer answer runs on with no pop-up and nothing asked again.
TEST_F(DrawClockTest, TheFailureOfASupersededRequestIsIgnored)
{
    DrawClock clock(room, 1);
    clock.requestSurplusDateData();
    const std::optional<RecordingRoom::Asked> superseded = room.take(currentIssue);
    ASSERT_TRUE(superseded);
    clock.restart();
    ASSERT_TRUE(room.answer(currentIssue, issueReply(200)));
    superseded->failed(QStringLiteral("网络不给力,请检查网络"));
    EXPECT_TRUE(room.alerts.isEmpty());
    time.advance(ReAsk::delayMs);
    EXPECT_EQ(room.askedCount(currentIssue), 0);
    EXPECT_EQ(room.header.resiTime.text, QStringLiteral("2分 40秒"));
    EXPECT_EQ(room.openingNotices(), 0);
}

// The answer of the last request sent before a restart comes first: of
// either kind, it no longer counts, and the restart's own answer does.
TEST_F(DrawClockTest, TheAnswerOfTheLastRequestBeforeARestartDoesNotCount)
{
    DrawClock clock(room, 1);
    clock.requestSurplusDateData();
    clock.requestLastQiData();
    const std::optional<RecordingRoom::Asked> current = room.take(currentIssue), previous = room.take(previousIssue);
    ASSERT_TRUE(current && previous);
    clock.restart();
    current->done(issueReply(200));
    previous->done(previousReply(QStringLiteral("901233"), QStringLiteral("1,2,3"), 4));
    EXPECT_FALSE(clock.countdownRunning());
    EXPECT_EQ(room.header.resiTime.text, RoomHeader::fetching());
    EXPECT_TRUE(clock.lastLottery().Issue().isEmpty());
    EXPECT_EQ(room.winLossAsks, 0);

    ASSERT_TRUE(room.answer(currentIssue, issueReply(150)));
    EXPECT_EQ(room.header.resiTime.text, QStringLiteral("2分 02秒"));
}

// A previous result that is not final is asked every ten seconds for two
// minutes from the start of the polling, and then no more.
TEST_F(DrawClockTest, ThePollingAsksForTwoMinutes)
{
    DrawClock clock(room, 1);
    clock.handleCurrentIssue(issueReply(200 + 28), DrawClock::Form::Entry);  // 3:20, below the marks: polls at once
    const qint64 startedAt = TimerQueue::now();
    QList<qint64> asks;
    for (int second = 0; second < 190; ++second) {
        while (const std::optional<RecordingRoom::Asked> ask = room.take(previousIssue)) {
            asks.append((ask->atMs - startedAt) / 1000);
            ask->done(previousReply(QStringLiteral("901233"), QString(), 1));
        }
        time.advance(1000);
    }
    EXPECT_EQ(asks, (QList<qint64>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}));
}

// A re-ask on its way when the app comes back answers too, before or after
// the restart's request: only the restart's answer opens the issue.
TEST_F(DrawClockTest, AReAskOnItsWayWhenTheClockRestartsIsIgnored)
{
    for (const bool reAskAnswersFirst : {true, false}) {
        SCOPED_TRACE(reAskAnswersFirst);
        RecordingRoom fresh;
        DrawClock clock(fresh, 1);
        clock.requestSurplusDateData();
        ASSERT_TRUE(fresh.fail(currentIssue));
        time.advance(ReAsk::delayMs);
        const std::optional<RecordingRoom::Asked> reAsk = fresh.take(currentIssue);
        ASSERT_TRUE(reAsk);
        clock.restart();
        if (reAskAnswersFirst)
            reAsk->done(issueReply(200));
        ASSERT_TRUE(fresh.answer(currentIssue, issueReply(199)));
        if (!reAskAnswersFirst)
            reAsk->done(issueReply(200));
        EXPECT_EQ(fresh.openingNotices(), 0);
        EXPECT_EQ(fresh.askedCount(previousIssue), 1);  // the polling started once
        EXPECT_EQ(fresh.header.resiTime.text, QStringLiteral("2分 51秒"));
    }
}

// A second answer for the issue counting down moves its deadline, later or
// earlier, and repeats neither a notice nor the polling.
TEST_F(DrawClockTest, AReplyForTheIssueCountingDownOnlyMovesItsDeadline)
{
    DrawClock clock(room, 1);
    clock.handleCurrentIssue(issueReply(75 + 28), DrawClock::Form::Standalone);  // counter 1:15
    ASSERT_TRUE(room.answer(previousIssue, previousReply(QStringLiteral("901233"), QStringLiteral("1,2,3"), 4)));
    time.advance(16000);  // past the one-minute warning; the polling has ended
    ASSERT_EQ(room.notices.count(QStringLiteral("60 s")), 1);
    ASSERT_EQ(room.openingNotices(), 1);

    clock.handleCurrentIssue(issueReply(63 + 28), DrawClock::Form::Standalone);
    EXPECT_EQ(room.header.resiTime.text, QStringLiteral("1分 03秒"));
    time.advance(4000);
    clock.handleCurrentIssue(issueReply(2 + 28), DrawClock::Form::Standalone);
    EXPECT_EQ(room.header.resiTime.text, QStringLiteral("0分 02秒"));
    time.advance(2000);
    EXPECT_EQ(room.sealingNotices(), 1);
    clock.handleCurrentIssue(issueReply(1 + 28), DrawClock::Form::Standalone);  // open again for a second
    EXPECT_EQ(clock.state(), DrawState::Open);
    time.advance(1000);
    EXPECT_EQ(clock.state(), DrawState::Sealed);

    EXPECT_EQ(room.notices.count(QStringLiteral("60 s")), 1);
    EXPECT_EQ(room.openingNotices(), 1);
    EXPECT_EQ(room.sealingNotices(), 1);
    EXPECT_EQ(room.askedCount(previousIssue), 0);
    EXPECT_EQ(room.header.lastResults.text, QStringLiteral("1 + 2 + 3 = 15 (大,双)"));
    time.advance(29999);
    EXPECT_EQ(room.askedCount(currentIssue), 0);
    time.advance(1);  // two seconds after the last deadline
    EXPECT_EQ(room.askedCount(currentIssue), 1);
}

// Maintenance, a halt or the end of the sale hours stops the countdown that
// was running: the clock stands still, and bets are refused, until a restart.
TEST_F(DrawClockTest, AStopReplyDuringTheCountdownStopsIt)
{
    struct Case {
        const char *what;
        qint64 lottery;
        const char *opened;
        QJsonObject reply;
        DrawState state;
    } cases[] = {
        {"maintenance", 1, "2026-03-01 12:00:00",
         QJsonObject{{"flag", 1}, {"curtime", "2026-03-01 12:00:30"}, {"second", 170}, {"issale", "0"}},
         DrawState::Maintenance},
        {"halt", 3, "2026-03-01 19:59:00",
         QJsonObject{{"flag", 0}, {"curtime", "2026-03-01 20:00:30"}, {"opentime", "20:00:00"}, {"endtime", "21:00:00"},
                     {"description", "21:00"}},
         DrawState::Halt},
        {"outside the hours", 1, "2026-03-01 23:54:00", issueReply(170, QStringLiteral("2026-03-01 23:55:30")),
         DrawState::OutsideSaleHours},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingRoom fresh;
        DrawClock clock(fresh, c.lottery);
        clock.handleCurrentIssue(issueReply(200, QString::fromLatin1(c.opened)), DrawClock::Form::Standalone);
        ASSERT_EQ(clock.state(), DrawState::Open);
        time.advance(30000);
        clock.handleCurrentIssue(c.reply, DrawClock::Form::Standalone);
        const QString shown = fresh.header.resiTime.text;
        time.advance(5000);
        EXPECT_EQ(clock.state(), c.state);
        EXPECT_FALSE(takesBets(clock.state()));
        EXPECT_EQ(clock.isNotTouZhuTime(), c.state == DrawState::OutsideSaleHours);
        EXPECT_FALSE(clock.countdownRunning());
        EXPECT_TRUE(fresh.header.resiTime.hidden);
        EXPECT_EQ(fresh.header.resiTime.text, shown);
        time.advance(400000);
        EXPECT_EQ(fresh.askedCount(currentIssue), 0);
        EXPECT_EQ(fresh.sealingNotices(), 0);
    }
}

// Each thing the room is told of an issue is told once, whatever the order of
// the answers. The room opens early in issue A with A - 1 drawn, and the
// clock runs until just after A + 2 has ended: the opening and sealing
// notices and the one-minute warning of A, A + 1 and A + 2, the draws of A
// and A + 1, and the win or loss of A - 1, A and A + 1, each once; the draw
// of A - 1, found drawn on entry, is not announced.
TEST_F(DrawClockTest, EachNoticeOfAnIssueIsToldOnceWhateverTheOrderOfTheAnswers)
{
    enum class Event { None, Restart, Ask, AskAnsweredLate, StopSale };
    struct Order {
        const char *what;
        qint64 lottery;
        qint64 drawnAfterMs;
        Event event = Event::None;
        qint64 atMs = 0;       // from the end of A, or
        QString afterNotice;   // 100 ms after the first notice of this kind
        qint64 currentLatencyMs = 20;
        qint64 previousLatencyMs = 20;
    };
    const Order orders[] = {
        {"in turn, each drawn before the next issue opens", 1, 0},
        {"in turn, each drawn while it is polled", 1, 25000},
        {"lottery 3 in turn, each drawn before the next issue opens", 3, 0},
        {"two polls on their way at once", 1, 25000, Event::None, 0, {}, 20, 15000},
        {"a restart in the second of the sealing", 1, 25000, Event::Restart, 0, QStringLiteral("sealing")},
        {"a restart in the second of the one-minute warning", 1, 25000, Event::Restart, 0, QStringLiteral("minute")},
        {"a restart in the second of the draw announcement", 1, 25000, Event::Restart, 0, QStringLiteral("draw")},
        {"an answer above the polling mark that only moves the deadline", 1, 0, Event::Ask, -293000},  // 5 s after entry
        {"an older request answered between a newer one's sending and its answer", 1, 25000, Event::AskAnsweredLate, -1000,
         {}, 1000},
        {"a combined reply for the counting issue that stops its sale", 1, 15000, Event::StopSale, 17000},
    };
    QStringList expected;
    for (int n = 1; n <= 3; ++n)
        for (const char *kind : {"opening", "sealing", "minute"})
            expected.append(QStringLiteral("%1 %2").arg(QLatin1String(kind), ServedRoom::issue(n)));
    for (int n = 0; n <= 2; ++n) {
        if (n > 0)
            expected.append(QStringLiteral("draw ") + ServedRoom::issue(n));
        expected.append(QStringLiteral("win/loss ") + ServedRoom::issue(n));
    }
    expected.sort();

    for (const Order &order : orders) {
        SCOPED_TRACE(order.what);
        const qint64 entryAfterMs = std::max<qint64>(2000, order.drawnAfterMs + 1000);  // of the end of A - 1
        ServedRoom served(time, order.lottery, time.nowMs() - entryAfterMs, order.drawnAfterMs);
        served.currentLatencyMs = order.currentLatencyMs;
        served.previousLatencyMs = order.previousLatencyMs;
        DrawClock clock(served, order.lottery);
        served.clock = &clock;
        // The combined request, as the room sends it on entry.
        const auto combined = [&](const QString &status) {
            const quint64 current = clock.numberCurrentIssueRequest(), previous = clock.numberPreviousIssueRequest();
            const QJsonObject currentPart = served.currentReply(status), previousPart = served.previousReply();
            served.later(served.currentLatencyMs, [&clock, current, previous, currentPart, previousPart] {
                clock.answerCurrentIssue(current, currentPart, DrawClock::Form::Entry);
                clock.answerPreviousIssue(previous, previousPart, DrawClock::Form::Entry);
            });
        };
        const auto act = [&] {
            switch (order.event) {
            case Event::None:
                break;
            case Event::Restart:
                clock.restart();
                break;
            case Event::AskAnsweredLate:
                served.holdNextCurrent = true;
                [[fallthrough]];
            case Event::Ask:
                clock.requestSurplusDateData();
                break;
            case Event::StopSale:
                combined(QStringLiteral("-1"));
                break;
            }
        };
        if (order.event != Event::None && order.afterNotice.isEmpty())
            served.later(served.endOf(1) - time.nowMs() + order.atMs, act);
        bool acted = false;
        served.onTold = [&](const QString &kind) {
            if (!acted && kind == order.afterNotice)
                served.later(100, act);
            acted = acted || kind == order.afterNotice;
        };

        combined(QStringLiteral("1"));
        time.advance(served.endOf(3) - time.nowMs() + 1000);
        served.told.sort();
        EXPECT_EQ(served.told, expected);
    }
}

// The combined reply for the issue counting down moves its deadline and takes
// its sale status: a stopped sale refuses bets from then on.
TEST_F(DrawClockTest, ACombinedReplyForTheCountingIssueCanStopItsSale)
{
    DrawClock clock(room, 1);
    clock.handleCurrentIssue(issueReply(200), DrawClock::Form::Standalone);
    ASSERT_EQ(clock.state(), DrawState::Open);
    time.advance(5000);
    clock.answerCurrentIssue(clock.numberCurrentIssueRequest(),
                             issueReply(190, QStringLiteral("2026-03-01 12:00:05"), QStringLiteral("901234"), QStringLiteral("-1")),
                             DrawClock::Form::Entry);
    EXPECT_EQ(clock.state(), DrawState::SaleStopped);
    EXPECT_FALSE(takesBets(clock.state()));
    EXPECT_EQ(room.header.resiTime.text, QStringLiteral("当前期已停售"));
    time.advance(10000);
    EXPECT_EQ(clock.state(), DrawState::SaleStopped);
    EXPECT_EQ(room.header.resiTime.text, QStringLiteral("当前期已停售"));
    EXPECT_EQ(room.openingNotices(), 1);
}

// A moved deadline above the polling marks: the polling that started with the
// issue and found the final result is not started again at the mark.
TEST_F(DrawClockTest, ADeadlineMovedAboveThePollingMarkLeavesThePollingAlone)
{
    DrawClock clock(room, 1);
    clock.handleCurrentIssue(issueReply(270 + 28), DrawClock::Form::Entry);  // 4:30; no result yet: polling at once
    ASSERT_TRUE(room.answer(previousIssue, previousReply(QStringLiteral("901233"), QStringLiteral("1,2,3"), 4)));
    ASSERT_EQ(room.winLossAsks, 1);
    time.advance(5000);
    clock.handleCurrentIssue(issueReply(265 + 28, QStringLiteral("2026-03-01 12:00:05")), DrawClock::Form::Standalone);
    EXPECT_EQ(room.header.resiTime.text, QStringLiteral("4分 25秒"));
    time.advance(30000);  // past 4:20 and 4:05
    EXPECT_EQ(room.askedCount(previousIssue), 0);
    EXPECT_EQ(room.header.lastResults.text, QStringLiteral("1 + 2 + 3 = 15 (大,双)"));
    EXPECT_EQ(room.winLossAsks, 1);
}

// Two requests on their way: the answer of the later one counts after the
// earlier one's; the earlier one's after the later one's does not.
TEST_F(DrawClockTest, OnlyAnswersOfRequestsSentBeforeTheOneThatAnsweredAreIgnored)
{
    DrawClock clock(room, 1);
    clock.requestSurplusDateData();
    clock.requestSurplusDateData();
    ASSERT_TRUE(room.answer(currentIssue, issueReply(200)));
    ASSERT_TRUE(room.answer(currentIssue, issueReply(150)));
    EXPECT_EQ(room.header.resiTime.text, QStringLiteral("2分 02秒"));

    clock.requestSurplusDateData();
    clock.requestSurplusDateData();
    const std::optional<RecordingRoom::Asked> earlier = room.take(currentIssue);
    ASSERT_TRUE(earlier);
    ASSERT_TRUE(room.answer(currentIssue, issueReply(100)));
    earlier->done(issueReply(200));
    EXPECT_EQ(room.header.resiTime.text, QStringLiteral("1分 12秒"));

    // Likewise for the previous issue, whose polling asks every ten seconds.
    for (const bool inOrder : {true, false}) {
        SCOPED_TRACE(inOrder);
        RecordingRoom other;
        DrawClock polling(other, 1);
        polling.handleCurrentIssue(issueReply(300), DrawClock::Form::Entry);  // no result yet: polls at once
        time.advance(10000);
        ASSERT_EQ(other.askedCount(previousIssue), 2);
        const std::optional<RecordingRoom::Asked> first = other.take(previousIssue), second = other.take(previousIssue);
        const QJsonObject waiting = previousReply(QStringLiteral("901233"), QString(), 1);
        const QJsonObject drawn = previousReply(QStringLiteral("901233"), QStringLiteral("1,2,3"), 4);
        if (inOrder) {
            first->done(waiting);
            second->done(drawn);
        } else {
            second->done(drawn);
            first->done(waiting);
        }
        EXPECT_EQ(other.header.lastResults.text, QStringLiteral("1 + 2 + 3 = 15 (大,双)"));
        EXPECT_EQ(polling.lastLottery().RealResult(), QStringLiteral("1,2,3"));
        EXPECT_EQ(other.winLossAsks, 1);
    }
}
