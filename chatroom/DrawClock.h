#pragma once
#include "betting/Lottery.h"
#include "betting/Lottery10Model.h"
#include "chatroom/DrawState.h"
#include "chatroom/ReAsk.h"
#include "chatroom/RoomHeader.h"
#include "platform/core/TimerQueue.h"

#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

// What the draw clock asks of its room.
class DrawClockHost {
public:
    using Reply = std::function<void(const QJsonObject &reply)>;
    using Failed = std::function<void(const QString &text)>;

    virtual ~DrawClockHost() = default;
    // A GET of the room's; nothing answers once the room has gone.
    virtual void request(const QString &url, Reply done, Failed failed) = 0;
    virtual RoomHeader &clockHeader() = 0;
    virtual void showHeader() = 0;
    virtual void showAlert(const QString &title, const QString &text) = 0;

    // Local notices of the chat.
    virtual void sendSystemShowTouZhuIfoView(const QString &text, const QString &qiNum) = 0;
    virtual void sendSystemBriefMessage(const QString &text) = 0;
    virtual void sendXiTongNews() = 0;
    virtual void sendXiTongNewsa() = 0;

    virtual bool isConnectIM() const = 0;
    virtual void againConectXmpp() = 0;
    virtual void getClientIfKui() = 0;
    // The server's time of an issue reply, seconds since 1970: a mute that ended before it is lifted.
    virtual void liftExpiredMute(qint64 serverSeconds) = 0;
    // The room's least single bet, greatest single bet and greatest total, quoted when an issue opens.
    virtual void betLimits(qint64 &minimum, qint64 &single, qint64 &total) const = 0;
    // The big/small picker takes the issue that opened.
    virtual void setIssueStr(const QString &issue) = 0;
};

// The room's draw clock: follows the lottery issue by issue, counts down to
// the sealing, polls the previous result and tells the room what to show.
//
// The countdown is taken from a deadline: the reply's "second" from the
// moment the reply came, on the timer timeline. Each step computes the
// counter from that deadline and runs at the next whole second of it, so
// late steps never add up; a step that comes more than a second late
// catches up on the counts it missed.
class DrawClock {
public:
    // The current-issue reply inside the combined entry reply, or a reply of its own.
    enum class Form { Entry, Standalone };
    DrawClock(DrawClockHost &host, qint64 lotteryID);
    ~DrawClock();
    DrawClock(const DrawClock &) = delete;
    DrawClock &operator=(const DrawClock &) = delete;

    // Requests for the current issue and for the previous one are numbered: the answers and
    // failures of requests sent before the latest restart, or before the request that answered
    // last, are ignored; a later request's answer still counts.
    quint64 numberCurrentIssueRequest() { return m_currentRequests.next(); }
    quint64 numberPreviousIssueRequest() { return m_previousRequests.next(); }
    // The answer to request `request`; nothing is done when it came too late to count.
    void answerCurrentIssue(quint64 request, const QJsonObject &reply, Form form);
    void answerPreviousIssue(quint64 request, const QJsonObject &reply, Form form);

    // A current-issue reply that counts. One that brings the issue already
    // counting down only moves its deadline (and takes its sale status).
    void handleCurrentIssue(const QJsonObject &reply, Form form);
    // A previous-issue reply that counts. Each drawn issue is announced once, and only by a
    // standalone reply; the first result after entry or a restart is never news.
    void handlePreviousIssue(const QJsonObject &reply, Form form);

    // Asks the current issue; a failure shows its pop-up once and asks again after a pause until answered.
    void requestSurplusDateData();
    void requestLastQiData();
    void towminuteRequest();
    // After a return to the foreground or of the network: the clock starts again.
    void restart();
    void cancelTimers();

    // Inside the lottery's sale hours at the server's "curtime"; false when it cannot be read.
    bool checkIsCanTouzhu(const QString &curtime, qint64 lotteryID);
    // Strictly inside that day's halt window from `start` to `end` ("HH:mm:ss").
    static bool checkCanadaIsCanTouZhu(const QString &curtime, const QString &haltSaleStareTime,
                                       const QString &haltSaleEndTime);
    // "yyyy-MM-dd HH:mm:ss" of GMT+8 as whole seconds since 1970; nothing when malformed.
    static std::optional<qint64> serverSeconds(const QString &curtime);

    DrawState state() const { return m_state; }
    bool countdownRunning() const { return retime != 0; }
    // The counter the next countdown step shows; meaningful while the countdown runs.
    qint64 counter() const { return m_counter; }

    // The state the room and its views read, by the names they know it by.
    const Lottery10Model &nowLottery() const { return m_nowLottery; }
    const Lottery10Model &lastLottery() const { return m_lastLottery; }
    const QString &lastQiStr() const { return m_lastQiStr; }
    bool isNotTouZhuTime() const { return m_isNotTouZhuTime; }
    bool isFirstRequstLastQi() const { return m_isFirstRequstLastQi; }
    bool isGetKaiJiang() const { return m_isGetKaiJiang; }

    // The newest draw of the last-ten drop-down: completes the header's
    // previous result when the header waits for that issue, and raises the
    // draw notice when the clock waited for it after its first reply.
    void lastqi(const Lottery10Model &newest);

private:
    // The numbers of one kind of request, and from which one on answers count.
    class RequestNumbers {
    public:
        quint64 next() { return ++m_last; }
        bool counts(quint64 request) const { return request >= m_firstCounted; }
        // `request` answered: it and the requests sent before it no longer count.
        void answered(quint64 request) { m_firstCounted = std::max(m_firstCounted, request + 1); }
        // Requests sent until now no longer count.
        void settle() { m_firstCounted = m_last + 1; }

    private:
        quint64 m_last = 0;
        quint64 m_firstCounted = 1;
    };

    void openIssue(const QJsonObject &reply, Form form);
    void startCountdown(Form form, bool newIssue);
    void moveDeadline();
    void stopCountdown();
    void countdownStep();
    // One count of the countdown; false once the countdown has ended.
    bool countdownTick();
    // The one-minute warning and the polling marks of a count shown for the first time.
    void countdownMarks(qint64 minutes, qint64 seconds);
    void pollStep();
    void pollingMark();
    void showIssueOpen(bool newIssue);
    // A drawn result shown in the header: true when it is news to announce (marked as told).
    bool drawIsNews(const QString &issue);
    void showOutsideSaleHours(Form form);
    Lottery lottery() const { return lotteryOf(m_lotteryID); }
    qint64 sealedCounterOffset() const { return lottery() == Lottery::Canada ? 13 : 28; }
    qint64 countdownEnd() const { return lottery() == Lottery::Canada ? -15 : -30; }

    DrawClockHost &m_host;
    qint64 m_lotteryID;
    DrawState m_state = DrawState::Waiting;
    ReAsk m_currentIssueReAsk;
    RequestNumbers m_currentRequests;
    RequestNumbers m_previousRequests;

    // The countdown of one issue.
    qint64 m_counter = 0;
    qint64 m_counterStart = 0;
    qint64 m_countdownStartedAt = 0;  // timer timeline, ms
    // The lowest count of the issue shown so far: a count that comes again after a
    // moved deadline or a restart shows without its notices.
    qint64 m_lowestCounted = std::numeric_limits<qint64>::max();
    QString m_countdownIssue;
    QString m_countdownStatus;
    Form m_countdownForm = Form::Entry;

    int m_pollCounter = 0;

    Lottery10Model m_nowLottery;
    Lottery10Model m_lastLottery;
    QString m_lastQiStr;
    QString RealWin;
    qint64 secInteger = 0;
    TimerQueue::Id retime = 0;
    TimerQueue::Id reqesttime = 0;
    bool m_isNotTouZhuTime = false;
    bool isFirstRequstNowQi = true;
    bool isSecondRequstNowQi = false;
    bool m_isFirstRequstLastQi = true;
    bool isEnterForeground = false;
    bool m_isGetKaiJiang = false;
    bool lastQiRes = false;
    // The last drawn issue announced (or found drawn on entry or a restart), and the last
    // issue whose win or loss was asked: each once.
    QString m_announcedIssue;
    QString m_winLossIssue;
};
