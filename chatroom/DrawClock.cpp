/*
 * Follows the lottery's issues: it counts down to the sealing of the current one, polls for the
 * result of the previous one, and writes both to the host's header. A current-issue reply passes
 * through the checks of handleCurrentIssue to openIssue, which starts the countdown; at its end
 * the next issue is requested. Previous-issue replies update the last draw and decide whether it
 * is announced. Replies are numbered so that outdated ones are dropped, and Form tells a
 * standalone reply from a part of the combined one. restart() begins the cycle anew, and
 * cancelTimers() must run before the object goes, since the timers call back into it.
 */
#include "chatroom/DrawClock.h"

#include "betting/ServerRecord.h"
#include "chatroom/RoomApi.h"
#include "platform/core/Gmt8.h"
#include "platform/core/Strings.h"

#include <algorithm>
#include <limits>

namespace {

const QString curtimePattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");
constexpr qsizetype dayPrefixLength = 11;  // "yyyy-MM-dd "
constexpr int pollSeconds = 120;

// The day prefix of a readable "curtime", with its seconds since 1970.
std::optional<std::pair<QString, qint64>> readCurtime(const QString &curtime)
{
    const std::optional<qint64> seconds = DrawClock::serverSeconds(curtime);
    if (!seconds)
        return std::nullopt;
    // The prefix keeps its trailing space, so a bare "09:00:00" can be appended and read with the
    // same pattern.
    return std::make_pair(curtime.left(dayPrefixLength), *seconds);
}

// Both bounds lie on the given day and are excluded: from 09:00:00, the first open second is
// 09:00:01. A window across midnight never matches, and an unreadable bound gives false.
bool strictlyBetween(const QString &day, const QString &from, const QString &to, qint64 now)
{
    const std::optional<qint64> start = DrawClock::serverSeconds(day + from);
    const std::optional<qint64> end = DrawClock::serverSeconds(day + to);
    return start && end && *start < now && now < *end;
}

QString issueReplyText(const QJsonObject &reply, const QString &key) { return ServerRecord::fieldText(reply.value(key)); }

qint64 issueReplyInteger(const QJsonObject &reply, const QString &key) { return Strings::integerValue(reply.value(key)); }

}  // namespace

DrawClock::DrawClock(DrawClockHost &host, qint64 lotteryID) : m_host(host), m_lotteryID(lotteryID) {}

DrawClock::~DrawClock() { cancelTimers(); }

void DrawClock::cancelTimers()
{
    // The handle is zeroed as it is cancelled, so a later cancel does not pass the old one again.
    TimerQueue::cancel(std::exchange(retime, 0));
    TimerQueue::cancel(std::exchange(reqesttime, 0));
    m_currentIssueReAsk.cancel();
}

std::optional<qint64> DrawClock::serverSeconds(const QString &curtime)
{
    const QDateTime parsed = Gmt8::parse(curtime, curtimePattern);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toSecsSinceEpoch();
}

bool DrawClock::checkIsCanTouzhu(const QString &curtime, qint64 lotteryID)
{
    const auto read = readCurtime(curtime);
    if (!read)
        return false;
    const auto &[day, now] = *read;
    // A side effect of each check with a readable time: the host gets the server's time to end a
    // mute that has run out.
    m_host.liftExpiredMute(now);
    if (lotteryOf(lotteryID) == Lottery::Beijing)
        return strictlyBetween(day, QStringLiteral("09:00:00"), QStringLiteral("23:55:00"), now);
    if (lotteryOf(lotteryID) == Lottery::Night)
        return strictlyBetween(day, QStringLiteral("00:00:00"), QStringLiteral("09:00:00"), now);
    // Other lotteries have no daily hours here.
    return true;
}

// True while the server's time lies inside the given window. For handleCurrentIssue() that window
// is the halt, so true means the sale is stopped.
bool DrawClock::checkCanadaIsCanTouZhu(const QString &curtime, const QString &haltSaleStareTime,
                                       const QString &haltSaleEndTime)
{
    const auto read = readCurtime(curtime);
    return read && strictlyBetween(read->first, haltSaleStareTime, haltSaleEndTime, read->second);
}

void DrawClock::requestSurplusDateData()
{
    const quint64 request = numberCurrentIssueRequest();
    m_host.request(
        RoomApi::getCurrentIssue(m_lotteryID),
        [this, request](const QJsonObject &reply) { answerCurrentIssue(request, reply, Form::Standalone); },
        [this, request](const QString &text) {
            if (!m_currentRequests.counts(request))
                return;
            // The text is captured by reference, so the alert callback must run before failed()
            // returns; the first callback holds only `this` and can run after the pause.
            m_currentIssueReAsk.failed([this] { requestSurplusDateData(); },
                                       [this, &text] { m_host.showAlert(QStringLiteral("提示"), text); });
        });
}

void DrawClock::answerCurrentIssue(quint64 request, const QJsonObject &reply, Form form)
{
    if (!m_currentRequests.counts(request))
        return;
    // Marked as answered before it is handled, because handling can start a countdown that is
    // already at its end, and that sends the next request from within this call.
    m_currentRequests.answered(request);
    m_currentIssueReAsk.answered();
    handleCurrentIssue(reply, form);
}

void DrawClock::answerPreviousIssue(quint64 request, const QJsonObject &reply, Form form)
{
    if (!m_previousRequests.counts(request))
        return;
    m_previousRequests.answered(request);
    handlePreviousIssue(reply, form);
}

void DrawClock::requestLastQiData()
{
    // Cleared with each request, so the polling goes on until a final result sets it again. A
    // failed request has no handler; while the polling runs, its next turn asks again.
    lastQiRes = false;
    const quint64 request = numberPreviousIssueRequest();
    m_host.request(
        RoomApi::getPreIssue(m_lotteryID),
        [this, request](const QJsonObject &reply) { answerPreviousIssue(request, reply, Form::Standalone); }, {});
}

void DrawClock::restart()
{
    m_state = DrawState::Waiting;
    m_host.clockHeader().resiTime.text = RoomHeader::fetching();
    m_host.showHeader();
    cancelTimers();
    m_currentRequests.settle();
    m_previousRequests.settle();
    // The next issue to open gives no betting notice, and the next drawn result is taken without
    // an announcement. m_countdownIssue and m_lowestCounted are kept, so an issue that opens again
    // does not repeat the notices of counts already passed.
    isEnterForeground = true;
    m_isFirstRequstLastQi = true;
    requestSurplusDateData();
}

void DrawClock::handleCurrentIssue(const QJsonObject &reply, Form form)
{
    const qint64 flag = issueReplyInteger(reply, QStringLiteral("flag"));
    // These flags leave the clock as it is, with a running countdown untouched.
    if (form == Form::Standalone && (flag == -2 || flag == -4))
        return;
    const QString curtime = issueReplyText(reply, QStringLiteral("curtime"));
    RoomHeader &header = m_host.clockHeader();
    if (!serverSeconds(curtime)) {
        // Without the server's time neither the hours nor the deadline can be known.
        stopCountdown();
        m_state = DrawState::Waiting;
        header.resiTime.text = RoomHeader::fetching();
        m_host.showHeader();
        return;
    }
    const bool open = checkIsCanTouzhu(curtime, m_lotteryID);
    secInteger = Strings::integerValue(QJsonValue(Strings::textForm(reply.value(QStringLiteral("second")))));
    if (!open) {
        showOutsideSaleHours(form);
        return;
    }
    // Flag 0 changes something only for Canada inside its halt window; otherwise the reply is
    // dropped and the header stays.
    if (flag == 0) {
        if (lottery() == Lottery::Canada &&
            checkCanadaIsCanTouZhu(curtime, issueReplyText(reply, QStringLiteral("opentime")),
                                   issueReplyText(reply, QStringLiteral("endtime")))) {
            const QString resumes = issueReplyText(reply, QStringLiteral("description"));
            stopCountdown();
            m_state = DrawState::Halt;
            header.canadaStopLab = {QStringLiteral("已停售..."), false};
            header.canadaOpenLab = {QStringLiteral("开售时间%1").arg(resumes), false};
            header.nowQi.hidden = true;
            header.resiTime.hidden = true;
            m_host.showHeader();
            // The combined reply has a previous-issue part of its own; a standalone one needs this
            // second request.
            if (form == Form::Standalone)
                requestLastQiData();
            m_host.sendSystemBriefMessage(
                QStringLiteral("各位老板,本游戏每天在本时间段内需要进行服务器维护,暂停销售,再次开售时间%1,"
                               "想继续娱乐的老板请耐心等待或到隔壁的北京28房间娱乐！！！")
                    .arg(resumes));
        }
        return;
    }
    if (flag != 1)
        return;
    const QJsonValue issale = reply.value(QStringLiteral("issale"));
    bool maintenance = false;
    // The two forms treat other values differently: an issale of 2 makes a combined reply stop
    // here, while a standalone one goes on to open the issue, since only "0" means maintenance
    // there.
    if (form == Form::Entry) {
        const qint64 value = Strings::integerValue(issale);
        if (value != 0 && value != 1)
            return;
        maintenance = value == 0;
    } else {
        maintenance = Strings::textForm(issale) == QLatin1String("0");
    }
    if (maintenance) {
        stopCountdown();
        m_state = DrawState::Maintenance;
        header.canadaStopLab = {QStringLiteral("维护中..."), false};
        header.canadaOpenLab.hidden = true;
        header.nowQi.hidden = true;
        header.resiTime.hidden = true;
        m_host.showHeader();
        if (form == Form::Standalone)
            requestLastQiData();
        return;
    }
    openIssue(reply, form);
}

void DrawClock::showOutsideSaleHours(Form form)
{
    RoomHeader &header = m_host.clockHeader();
    header.nowQi.hidden = true;
    header.resiTime.hidden = true;
    header.remain.hidden = true;
    header.remainLab.hidden = true;
    header.hongImag.hidden = true;
    stopCountdown();
    // Stays set until openIssue() clears it; meanwhile a tap on a bet card is refused as outside
    // the betting time.
    m_isNotTouZhuTime = true;
    m_state = DrawState::OutsideSaleHours;
    header.outTime.hidden = false;
    if (lottery() == Lottery::Beijing) {
        header.outTime.text = QStringLiteral("本游戏开售时间9:00~23:55");
        m_host.showHeader();
        m_host.sendSystemBriefMessage(
            QStringLiteral("各位老板，本游戏现处于停售时间段，想要继续娱乐的老板请到隔壁加拿大28房间娱乐！！！"));
        if (form == Form::Standalone)
            requestLastQiData();
        return;
    }
    if (lottery() == Lottery::Night)
        header.outTime.text = QStringLiteral("本游戏开售时间00:00~09:00");
    m_host.showHeader();
}

void DrawClock::showIssueOpen(bool newIssue)
{
    RoomHeader &header = m_host.clockHeader();
    header.outTime.hidden = true;
    header.canadaStopLab.hidden = true;
    header.canadaOpenLab.hidden = true;
    header.nowQi.hidden = false;
    header.resiTime.hidden = false;
    header.remain.hidden = false;
    header.remainLab.hidden = false;
    header.hongImag.hidden = false;
    const QString issue = m_nowLottery.Issue();
    header.nowQi.text = QStringLiteral("距离 %1 期截止").arg(issue);
    // The highlight starts after "距离 ", two characters and a space, and so covers just the issue
    // number.
    header.nowQi.highlightFrom = 3;
    header.nowQi.highlightLength = issue.size();
    if (newIssue)  // the previous issue's win or loss stays through a restart
        header.yingKuiHidden = true;
    m_host.showHeader();
}

void DrawClock::openIssue(const QJsonObject &reply, Form form)
{
    m_nowLottery = Lottery10Model::withDictionary(reply.value(QStringLiteral("result")));
    // Taken before the early return below, so a countdown already running also learns of a changed
    // status. For the same issue such a reply then only moves the deadline and repeats none of the
    // opening steps.
    m_countdownStatus = m_nowLottery.Status();
    const bool newIssue = m_nowLottery.Issue() != m_countdownIssue;
    if (countdownRunning() && !newIssue)
        return moveDeadline();
    // The issue opens, or opens again after a restart: its result polling may start.
    isSecondRequstNowQi = false;
    m_isGetKaiJiang = true;
    m_isNotTouZhuTime = false;
    m_host.setIssueStr(m_nowLottery.Issue());
    showIssueOpen(newIssue);
    const QString issue = m_nowLottery.Issue();
    // A notice needs enough time left: Canada gets it with 24 seconds but not with 23. It is also
    // left out for an issue that opens again and for the first one after a restart.
    const bool announces = (lottery() == Lottery::Canada && secInteger >= 24) || (lottery() == Lottery::Beijing && secInteger >= 39);
    if (announces && !isEnterForeground && newIssue) {
        qint64 minimum = 0, single = 0, total = 0;
        m_host.betLimits(minimum, single, total);
        m_host.sendSystemShowTouZhuIfoView(
            QStringLiteral("【%1期】单注%2起，%3封顶，总注%4封顶\n★★现在可以开始下注★★")
                .arg(issue)
                .arg(minimum)
                .arg(single)
                .arg(total),
            QStringLiteral("【%1期】").arg(issue));
    }
    isEnterForeground = false;
    // With the last result known, one request refreshes it. Otherwise the polling starts at once,
    // and the flag keeps the countdown's marks from starting it a second time.
    if (m_lastLottery.isDrawn()) {
        requestLastQiData();
    } else {
        lastQiRes = false;
        towminuteRequest();
        isSecondRequstNowQi = true;
    }
    // Comes last because the first step runs inside this call and can already reach a polling
    // mark, which reads the flag set above.
    startCountdown(form, newIssue);
}

void DrawClock::startCountdown(Form form, bool newIssue)
{
    m_countdownIssue = m_nowLottery.Issue();
    m_countdownForm = form;
    if (newIssue)  // the counts shown of an issue that opens again keep their notices told
        m_lowestCounted = std::numeric_limits<qint64>::max();
    moveDeadline();
}

void DrawClock::moveDeadline()
{
    stopCountdown();
    // The count is shifted so that 0 is the moment of sealing; counts below it belong to the
    // sealed time, down to countdownEnd().
    m_counterStart = secInteger - sealedCounterOffset();
    m_counter = m_counterStart;
    m_countdownStartedAt = TimerQueue::now();
    countdownStep();
}

void DrawClock::stopCountdown() { TimerQueue::cancel(std::exchange(retime, 0)); }

void DrawClock::countdownStep()
{
    retime = 0;
    // Counts from the start time, so late timers cause no drift, and the loop handles the skipped
    // seconds one by one so that no mark is missed. With a start of 100 and m_counter at 99, a
    // step 3500 ms after the start has due 97: it runs 99, 98 and 97, and the next step is set for
    // 4000 ms, 500 ms later.
    const qint64 due = m_counterStart - (TimerQueue::now() - m_countdownStartedAt) / 1000;
    while (m_counter >= due)
        if (!countdownTick())
            return;
    const qint64 nextAt = m_countdownStartedAt + (m_counterStart - m_counter) * 1000;
    retime = TimerQueue::schedule(nextAt - TimerQueue::now(), 0, [this] { countdownStep(); });
}

bool DrawClock::countdownTick()
{
    RoomHeader &header = m_host.clockHeader();
    const bool stopped = m_countdownStatus == QLatin1String("-1");
    const QString stoppedText = QStringLiteral("当前期已停售");
    // A stopped sale outranks the count: the state stays SaleStopped even once the count is 0 or
    // less.
    m_state = stopped ? DrawState::SaleStopped : m_counter <= 0 ? DrawState::Sealed : DrawState::Open;
    if (m_counter <= countdownEnd()) {
        header.resiTime.text = stopped ? stoppedText : RoomHeader::sealed();
        m_host.showHeader();
        // The issue is over: the next one is requested, and the false return keeps countdownStep()
        // from setting another timer. The reply starts the countdown again.
        requestSurplusDateData();
        return false;
    }
    const qint64 minutes = m_counter / 60, seconds = m_counter % 60;
    // True only for counts below all those seen for this issue. If the count was at 50 and the
    // deadline moves back to 55, 55 to 50 only refresh the header, and notices and marks resume at
    // 49.
    const bool newCount = m_counter < m_lowestCounted;
    m_lowestCounted = std::min(m_lowestCounted, m_counter);
    if (m_counter <= 0) {
        // The sealing notice normally comes at 0. Until the first one has been given, a count
        // already below 0 also brings it, for a room entered after the sealing.
        if (newCount && (isFirstRequstNowQi || m_counter == 0)) {
            isFirstRequstNowQi = false;
            m_host.sendSystemShowTouZhuIfoView(
                QStringLiteral("【%1期】已封盘，下注结果以系统开奖为标准，如有异议，请及时联系客服").arg(m_countdownIssue),
                QStringLiteral("【%1期】").arg(m_countdownIssue));
        }
        header.resiTime.text = stopped ? stoppedText : RoomHeader::sealed();
    } else {
        // Seconds are padded to two digits: a count of 65 shows as "1分 05秒".
        header.resiTime.text =
            stopped ? stoppedText : QStringLiteral("%1分 %2秒").arg(minutes).arg(seconds, 2, 10, QLatin1Char('0'));
    }
    m_host.showHeader();
    if (newCount)
        countdownMarks(minutes, seconds);
    --m_counter;
    return true;
}

void DrawClock::countdownMarks(qint64 minutes, qint64 seconds)
{
    const bool entry = m_countdownForm == Form::Entry;
    if (minutes == 1 && seconds == 0) {
        m_host.sendXiTongNews();
        if (!entry && !m_host.isConnectIM())
            m_host.againConectXmpp();
    }
    const bool canada = lottery() == Lottery::Canada;
    // The later marks serve a countdown that began after the first: Canada's combined form
    // starting at 185 has missed 3:10 (190) and polls at 3:00 (180). If the first mark already
    // started the polling, pollingMark() ignores the second. The form is the one the countdown was
    // started with.
    const bool polls = canada ? (minutes == 3 && seconds == 10) || (entry && minutes == 3 && seconds == 0) ||
                                    (!entry && minutes == 2 && seconds == 57)
                              : (minutes == 4 && seconds == 20) || (!entry && minutes == 4 && seconds == 5);
    if (polls)
        pollingMark();
}

void DrawClock::pollingMark()
{
    if (isSecondRequstNowQi)
        return;
    // Must be cleared before the polling starts: the first step falls on a multiple of ten and
    // would end it at once if a final result were still noted.
    lastQiRes = false;
    towminuteRequest();
    isSecondRequstNowQi = true;
}

void DrawClock::towminuteRequest()
{
    RoomHeader &header = m_host.clockHeader();
    header.lastQi.text = QStringLiteral("第 %1 期").arg(Strings::integerValue(QJsonValue(m_lastLottery.Issue())));
    header.lastQi.highlightFrom = 2;
    header.lastQi.highlightLength = m_lastLottery.Issue().size();
    header.lastResults.text = RoomHeader::unknownResult();
    m_host.showHeader();
    m_pollCounter = pollSeconds;
    TimerQueue::cancel(std::exchange(reqesttime, 0));
    pollStep();
    // The first step has run directly, so the timer takes over from the second after it.
    if (m_pollCounter > 0)
        reqesttime = TimerQueue::schedule(1000, 1000, [this] { pollStep(); });
}

void DrawClock::pollStep()
{
    // Requests go out at 120, 110 and so on down to 10, twelve at most. A final result that
    // arrives at 113 is noticed at 110, where the polling ends instead of asking again.
    if (m_pollCounter <= 0 || (m_pollCounter % 10 == 0 && lastQiRes)) {
        TimerQueue::cancel(std::exchange(reqesttime, 0));
        m_pollCounter = 0;
        return;
    }
    const bool asks = m_pollCounter % 10 == 0;
    --m_pollCounter;
    if (asks)
        requestLastQiData();
}

void DrawClock::handlePreviousIssue(const QJsonObject &reply, Form form)
{
    // A refused standalone reply changes nothing, and lastQiRes stays false, so the polling
    // continues.
    if (form == Form::Standalone && issueReplyText(reply, QStringLiteral("msg")) != QStringLiteral("获取成功"))
        return;
    m_lastLottery = Lottery10Model::withDictionary(reply.value(QStringLiteral("result")));
    m_lastQiStr = m_lastLottery.Issue();
    RealWin = issueReplyText(reply, QStringLiteral("RealWin"));
    RoomHeader &header = m_host.clockHeader();
    header.lastQi.text = QStringLiteral("第 %1 期").arg(m_lastQiStr);
    header.lastQi.highlightFrom = 2;
    header.lastQi.highlightLength = m_lastQiStr.size();
    bool announce = false;
    if (m_lastLottery.isDrawn()) {
        header.lastResults.text = QStringLiteral("%1 = %2 (%3)")
                                      .arg(m_lastLottery.numbersJoinedBy(QStringLiteral(" + ")), m_lastLottery.SumValue(), RealWin);
        // The combined reply's result only fills the header, unless it is the first.
        if (form == Form::Standalone || m_isFirstRequstLastQi)
            announce = drawIsNews(m_lastQiStr);
    } else {
        header.lastResults.text = RoomHeader::unknownResult();
        // The issue was seen without its result, so the result is no longer a first one and can be
        // announced when it comes.
        m_isFirstRequstLastQi = false;
    }
    m_host.showHeader();
    // m_lastLottery is already replaced here, which the notice needs, as the host builds it from
    // the clock's last draw.
    if (announce)
        m_host.sendXiTongNewsa();
    if (form == Form::Standalone && m_lastLottery.isFinal()) {
        lastQiRes = true;
        // Asks for the win or loss once per issue, even if several final replies for it arrive.
        if (std::exchange(m_winLossIssue, m_lastQiStr) != m_lastQiStr)
            m_host.getClientIfKui();
        // Makes the clock ready to announce the next draw; m_announcedIssue still holds back a
        // repeat of this one.
        m_isGetKaiJiang = true;
    }
}

// Changes the state it reads, so it is to be called once per result. If the first result is issue
// 100, it is noted silently; after a final reply has set m_isGetKaiJiang again, 100 is still no
// news, 101 is, and a second 101 is not.
bool DrawClock::drawIsNews(const QString &issue)
{
    if (std::exchange(m_isFirstRequstLastQi, false)) {
        m_isGetKaiJiang = false;
        m_announcedIssue = issue;
        return false;
    }
    if (!m_isGetKaiJiang || m_announcedIssue == issue)
        return false;
    m_isGetKaiJiang = false;
    m_announcedIssue = issue;
    return true;
}

void DrawClock::lastqi(const Lottery10Model &newest)
{
    RoomHeader &header = m_host.clockHeader();
    const QString issueText = QStringLiteral("第 %1 期").arg(newest.Issue());
    // Fills only an open "?" result of the very issue shown, so the drop-down cannot replace a
    // known result or switch the header to another issue.
    if (!header.lastResults.text.startsWith(QLatin1Char('?')) || header.lastQi.text != issueText)
        return;
    header.lastResults.text = QStringLiteral("%1 = %2 (%3)")
                                  .arg(newest.numbersJoinedBy(QStringLiteral(" + ")), newest.SumValue(), newest.RealWin());
    header.lastQi = {issueText, false, 2, newest.Issue().size()};
    m_lastQiStr = newest.Issue();
    m_lastLottery = newest;
    m_host.showHeader();
    // Uses the same test as the polled replies, so the draw is announced once, whichever source
    // brings it first. lastQiRes is not set here, so a running poll still goes on to its own final
    // reply.
    if (drawIsNews(newest.Issue()))
        m_host.sendXiTongNewsa();
}
