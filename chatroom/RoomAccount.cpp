/*
 * Fetches the balance, the last issue's win or loss and the bet limits, and puts the first two
 * into the RoomHeader it shares with its creator, emitting headerChanged after each write. A win
 * or loss goes from getClientIfKui to handleWinLoss, then to suoxiaoWith, whose timer ends in
 * targetMethod, where the marker is filled in. The bet limits stay in this object's own fields.
 * Two flags hold back overlapping work: `donghua` for requests and `yingKuiAniLab` for the flying
 * label.
 */
#include "chatroom/RoomAccount.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/AppHooks.h"
#include "Common/MemberBalance.h"
#include "Common/MemberRequests.h"
#include "Common/UserManager.h"
#include "Common/WPHTTPSessionManager.h"
#include "betting/ServerRecord.h"
#include "chatroom/RoomApi.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Strings.h"
#include "platform/net/HttpSession.h"

RoomAccount::RoomAccount(RoomHeader &header, AFHttpRequestManager &httpManger, qint64 lotteryID, QObject *parent)
    : QObject(parent), m_header(header), m_http(httpManger), m_lotteryID(lotteryID)
{
    // A balance published elsewhere in the app ends in the same label as one fetched by getAmount,
    // so the header follows both.
    MemberBalance::observe(this, [this](const QString &balance) { updataMoneyWithStr(balance); });
}

RoomAccount::~RoomAccount() = default;

void RoomAccount::getAmountClick()
{
    m_header.remain.text = QStringLiteral("获取中...");
    emit headerChanged();
    getAmount();
}

void RoomAccount::getAmount()
{
    // There is no failure handler, and flags other than "1" and "-2" change nothing: the label
    // then keeps its text, which after getAmountClick is "获取中...".
    HttpSession::get(
        RoomApi::getUserAmount(UserManager::sharedUser()->guid()), {}, WPHTTPSessionManager::memberClient(), MemberRequests::forScreen(this),
        [this](const QJsonValue &reply) {
            const QJsonObject object = reply.toObject();
            const QString flag = Strings::textForm(object.value(QStringLiteral("flag")));
            if (flag == QLatin1String("-2")) {
                if (const auto &droppedNotice = AppHooks::installed().droppedNotice)
                    droppedNotice();
            } else if (flag == QLatin1String("1")) {
                updataMoneyWithStr(Strings::textForm(object.value(QStringLiteral("result"))));
            }
        },
        {});
}

void RoomAccount::updataMoneyWithStr(const QString &money) { setRemain(QStringLiteral("%1 元宝").arg(money)); }

void RoomAccount::setRemain(const QString &text)
{
    m_header.remain.text = text;
    emit headerChanged();
}

void RoomAccount::getClientIfKui(const QString &lastQiStr)
{
    if (donghua)
        return;
    // Set before the request and cleared by the timer, not by the reply, so a slow or failed
    // request does not change the pause. Calls inside it are dropped, not queued: after a request
    // at 0 s, a call at 2 s sends nothing.
    donghua = true;
    dispatch::mainAfter(throttleMs, this, [this] { dongjiabool(); });
    // `lastQiStr` is captured by value, so the reply is compared with the issue that was current
    // when it was asked.
    m_http.httpGetManager(
        RoomApi::getPreProfitAndLossMoney(UserManager::sharedUser()->memberid(), m_lotteryID), {}, this,
        [this, lastQiStr](const QJsonValue &reply) { handleWinLoss(reply.toObject(), lastQiStr); }, {});
}

void RoomAccount::handleWinLoss(const QJsonObject &reply, const QString &lastQiStr)
{
    // A reply about another issue says nothing about the one shown, so the marker is hidden and
    // the balance is not asked.
    if (ServerRecord::fieldText(reply.value(QStringLiteral("issue"))) != lastQiStr) {
        m_header.yingKuiHidden = true;
        emit headerChanged();
        return;
    }
    const QJsonValue bonus = reply.value(QStringLiteral("bonus"));
    const qint64 value = Strings::integerValue(bonus);
    getAmount();
    if (value > 0) {
        yingOrKuiCounts = Strings::textForm(bonus);
        suoxiaoWith(QStringLiteral("上期赢"), true);
    } else if (value < 0) {
        // The sign is carried by `isYing`, so only the digits are kept: "-12.5" splits at the
        // minus into "" and "12.5", and part 1 is taken.
        yingOrKuiCounts = Strings::textForm(bonus).section(QLatin1Char('-'), 1, 1);
        suoxiaoWith(QStringLiteral("上期亏"), false);
    } else {
        m_header.yingKuiHidden = true;
        emit headerChanged();
    }
}

void RoomAccount::suoxiaoWith(const QString &text, bool win)
{
    // A call while a label is still flying is dropped; targetMethod lets the next one through.
    if (yingKuiAniLab)
        return;
    yingKuiAniLab = true;
    isYing = win;
    emit winLossAnimation(text, win);
    // The timer of the previous run has already fired when this point is reached; on the first run
    // the pointer is null and the delete does nothing.
    delete yingKuiTimer;
    yingKuiTimer = new DispatchTimer(animationMs, false, [this] { targetMethod(); }, this);
    yingKuiTimer->start();
}

void RoomAccount::targetMethod()
{
    // The marker is filled in only now, so it does not appear while the label is still flying. The
    // amount gets two decimals: "12.5" is shown as "12.50".
    m_header.yingKuiIsWin = isYing;
    m_header.yingKuiImg = isYing ? QStringLiteral("img_jiantou_hong") : QStringLiteral("ing_jiantou_lv");
    m_header.yingKuiLab = QString::asprintf("%.02f", Strings::leadingDouble(yingOrKuiCounts));
    m_header.yingKuiHidden = false;
    yingKuiAniLab = false;
    emit headerChanged();
}

void RoomAccount::requestRoomLimitData(const QString &roomLevel, std::function<void()> then,
                                       std::function<void(const QString &)> failed)
{
    m_http.httpGetManager(
        RoomApi::getRoomRule(roomLevel), {}, this,
        [this, then](const QJsonValue &reply) {
            const QJsonObject object = reply.toObject();
            // With another flag the three limits keep their earlier values, 0 before the first
            // success, and `then` still runs.
            if (Strings::integerValue(object.value(QStringLiteral("flag"))) == 1) {
                const QJsonObject result = object.value(QStringLiteral("result")).toObject();
                min_betmoney = Strings::integerValue(result.value(QStringLiteral("minsinglebe")));
                singlebet = Strings::integerValue(result.value(QStringLiteral("singlebet")));
                sumbet = Strings::integerValue(result.value(QStringLiteral("sumbet")));
            }
            if (then)
                then();
        },
        [failed](const QString &text) {
            if (failed)
                failed(text);
        });
}
