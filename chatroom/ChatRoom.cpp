/*
 * Runs one chat room's session: it connects the chat, loads the room's data and passes the results
 * on as signals. viewDidLoad() starts the login and the first requests, whose replies arrive
 * independently and in any order. Room limits lead on to the last messages, while the total-info
 * reply feeds the draw clock, the balance and the odds. The account object writes into the same
 * m_header that the marquee methods here change, and both announce it through headerChanged.
 * Failed start-up requests hand themselves to m_startUpReAsk to be asked again.
 */
#include "chatroom/ChatRoom.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/AppState.h"
#include "Common/UserManager.h"
#include "Common/XMPPManager.h"
#include "betting/PlayModel.h"
#include "betting/ServerRecord.h"
#include "chatroom/RoomApi.h"
#include "platform/core/Dispatch.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Strings.h"
#include "platform/views/ApplicationLifecycle.h"

// The account takes references to m_header and the request manager, and the clock takes this
// object as its host. Members are built in the order the class declares them, so header and
// manager must be declared before the account.
ChatRoom::ChatRoom(const Inputs &inputs, std::shared_ptr<const TextMeasurer> measurer, qreal screenWidth,
                   QObject *parent)
    : QObject(parent),
      m_inputs(inputs),
      m_measurer(std::move(measurer)),
      m_screenWidth(screenWidth),
      httpManger(new AFHttpRequestManager(this)),
      m_clock(std::make_unique<DrawClock>(static_cast<DrawClockHost &>(*this), inputs.lotteryID)),
      m_account(new RoomAccount(m_header, *httpManger, inputs.lotteryID, this)),
      m_link(new RoomChatLink(inputs.roomID, this)),
      m_marqueeTimer(new DispatchTimer(
          marqueeMs, false, [this] { paoMaFinished(m_header.paomavSerial); }, this))
{
    connect(m_account, &RoomAccount::headerChanged, this, &ChatRoom::headerChanged);
    connect(m_account, &RoomAccount::winLossAnimation, this, &ChatRoom::winLossAnimation);
    connect(m_link, &RoomChatLink::toast, this, [this](const QString &text) { emit toast(Toast::Short, text); });
}

ChatRoom::~ChatRoom()
{
    // Done in the destructor's body, while the members and child objects the clock and link work
    // with still exist.
    m_clock->cancelTimers();
    m_link->leave();
}

void ChatRoom::viewDidLoad()
{
    m_link->loginXmpp();
    XMPPManager::sharedManager()->setAcceptGroup(this, [this](const MessageModel &message) { accepNewMeassge(message); });
    requestRoomLimits();
    requestClientJinYanState();
    requsetPeiLuInfo();

    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, ApplicationLifecycle::willEnterForegroundNotification, [this](const QVariant &) { refreshtime(); });
    center.addObserver(this, QStringLiteral("checkNetworkStatus"),
                       [this](const QVariant &) { checkNetworkStatusNotification(); });
    center.addObserver(this, QStringLiteral("checkNoNetwork"), [this](const QVariant &) { checkNoNetworkNotification(); });
}

void ChatRoom::requestRoomLimits()
{
    // The last messages are requested only once the limits have arrived. On failure the method
    // passes itself on as the request to repeat.
    m_account->requestRoomLimitData(
        m_inputs.room_level,
        [this] {
            m_startUpReAsk.answered();
            requestLastTenMessage();
        },
        [this](const QString &text) { startUpFailed([this] { requestRoomLimits(); }, text); });
}

void ChatRoom::startUpFailed(std::function<void()> ask, const QString &text)
{
    // An empty text means a silent failure, which is how the total-info request uses it. The
    // notice borrows text by reference, so it may run only before this call returns.
    m_startUpReAsk.failed(std::move(ask), [this, &text] {
        if (!text.isEmpty())
            emit toast(Toast::Long, text);
    });
}

void ChatRoom::viewDidAppear()
{
    if (AppState::shared()->networkStatus.get() == QLatin1String("NotReachable"))
        checkNoNetworkNotification();
    // The flag is cleared after use, so one return leads to one login and later appearances skip
    // it.
    if (m_isBackKeFu) {
        m_link->loginXmppIsBackKeFu();
        m_isBackKeFu = false;
    }
}

void ChatRoom::checkNoNetworkNotification() { emit toast(Toast::Long, QStringLiteral("哎呦,网络开小差了")); }

// Runs when the app comes back to the foreground. The chat reconnects only if it is down, but the
// clock restarts in either case.
void ChatRoom::refreshtime()
{
    if (!isConnectIM())
        againConectXmpp();
    m_clock->restart();
}

bool ChatRoom::isConnectIM() const { return XMPPManager::sharedManager()->isConnectIM(); }

// Either callback may be left empty, hence the tests: calling an empty std::function throws. A
// reply that is not a JSON object reaches done as an empty object, so handlers must cope with
// absent fields.
void ChatRoom::request(const QString &url, Reply done, Failed failed)
{
    httpManger->httpGetManager(
        url, {}, this,
        [done](const QJsonValue &reply) {
            if (done)
                done(reply.toObject());
        },
        [failed](const QString &text) {
            if (failed)
                failed(text);
        });
}

void ChatRoom::liftExpiredMute(qint64 serverSeconds)
{
    // An end time of 0 or less is not lifted here. The end second itself still counts as muted:
    // with an end of 1000, server time 1000 keeps the mute and 1001 lifts it.
    if (m_isJinYan && m_jinYanEndTime > 0 && m_jinYanEndTime < serverSeconds)
        m_isJinYan = false;
}

void ChatRoom::betLimits(qint64 &minimum, qint64 &single, qint64 &total) const
{
    minimum = m_account->min_betmoney;
    single = m_account->singlebet;
    total = m_account->sumbet;
}

void ChatRoom::requsetPeiLuInfo()
{
    request(RoomApi::getRoomRuleInfo(m_inputs.roomID), [this](const QJsonObject &reply) {
        // A refused reply leaves the earlier rule info as it was. The flag is set last, after both
        // values are stored.
        if (Strings::integerValue(reply.value(QStringLiteral("flag"))) != 1)
            return;
        m_descriptionStr = ServerRecord::fieldText(reply.value(QStringLiteral("description")));
        m_daxiaoArr = reply.value(QStringLiteral("result"));
        m_isGetPeiLuInfo = true;
    }, {});
}

void ChatRoom::requestClientJinYanState()
{
    request(RoomApi::getNoWordUserStatus(UserManager::sharedUser()->memberid()),
            [this](const QJsonObject &reply) { handleJinYanState(reply); }, {});
}

void ChatRoom::handleJinYanState(const QJsonObject &reply)
{
    if (Strings::integerValue(reply.value(QStringLiteral("flag"))) != 1)
        return;
    const QJsonObject result = reply.value(QStringLiteral("result")).toObject();
    // Any state other than 1 lifts the mute. The old end time stays behind, which does no harm
    // because liftExpiredMute() looks at the mute flag first.
    if (Strings::integerValue(result.value(QStringLiteral("state"))) != 1) {
        m_isJinYan = false;
        return;
    }
    // Mute and end time are stored before the alert, so a slot reacting to it already sees the new
    // state.
    m_isJinYan = true;
    m_jinYanEndTime = Strings::integerValue(result.value(QStringLiteral("endtime")));
    emit alert(QStringLiteral("提示"), ServerRecord::fieldText(result.value(QStringLiteral("reason"))));
}

void ChatRoom::getSurplusDateDataAndLastQiDataAndPeiLuAndMoney()
{
    // The numbers are taken before the request leaves and travel with it by value. The clock thus
    // gets each answer together with the number that held when it was asked, even if newer
    // requests were made meanwhile.
    const IssueRequests issueRequests{m_clock->numberCurrentIssueRequest(), m_clock->numberPreviousIssueRequest()};
    request(
        RoomApi::getTotalInfo(UserManager::sharedUser()->guid(), m_inputs.roomID2, m_inputs.lotteryID),
        [this, issueRequests](const QJsonObject &reply) {
            m_startUpReAsk.answered();
            handleTotalInfo(reply, issueRequests);
        },
        [this](const QString &) { startUpFailed([this] { getSurplusDateDataAndLastQiDataAndPeiLuAndMoney(); }, {}); });
}

// Issue, previous issue and balance are applied independently, and a part that is not an object is
// skipped. The odds come last because their checks return early, which must not cost the other
// parts.
void ChatRoom::handleTotalInfo(const QJsonObject &reply, IssueRequests issueRequests)
{
    m_myGrade = ServerRecord::fieldText(reply.value(QStringLiteral("usergrade")));
    const QJsonValue current = reply.value(QStringLiteral("GetCurrentIssue"));
    if (current.isObject())
        m_clock->answerCurrentIssue(issueRequests.current, current.toObject(), DrawClock::Form::Entry);
    const QJsonValue previous = reply.value(QStringLiteral("GetPreIssue"));
    if (previous.isObject())
        m_clock->answerPreviousIssue(issueRequests.previous, previous.toObject(), DrawClock::Form::Entry);
    const QJsonValue amount = reply.value(QStringLiteral("GetUserAmount"));
    if (amount.isObject() && Strings::textForm(amount[QStringLiteral("flag")]) == QLatin1String("1"))
        m_account->updataMoneyWithStr(Strings::textForm(amount[QStringLiteral("result")]));
    const QJsonValue odds = reply.value(QStringLiteral("playtypelist"));
    if (!odds.isObject())
        return;
    const QJsonArray groups = odds[QStringLiteral("result")].toArray();
    // Odds that fill no picker page are as missing as odds refused.
    bool filled = groups.size() >= 3;
    // The size test comes first, so at(page) stays within the array. The loop stops at the first
    // page without odds, and two good pages out of three still count as failure.
    for (qsizetype page = 0; filled && page < 3; ++page)
        filled = PlayModel::entryHasOdds(groups.at(page));
    if (Strings::integerValue(odds[QStringLiteral("flag")]) != 1 || !filled) {
        emit alert(QStringLiteral("提示"), QStringLiteral("赔率获取失败，请重新进入房间再次获取"));
        return;
    }
    // Set before the signal, so a slot that asks whether the odds are there gets yes.
    m_isGetPlayOddsSucc = true;
    emit playOdds(groups.at(0), groups.at(1), groups.at(2));
}

void ChatRoom::buildPaoMaDeng(const QString &text)
{
    // A new number for each marquee lets paoMaFinished() ignore an older one: after 4 becomes 5, a
    // finish reported for 4 changes nothing.
    ++m_header.paomavSerial;
    m_header.paomav = text;
    m_header.paomavShown = true;
    emit headerChanged();
    m_marqueeTimer->start();  // a replaced marquee's minute no longer counts
}

void ChatRoom::paoMaFinished(quint64 serial)
{
    // A marquee already hidden is ignored too, so a repeated finish emits no second headerChanged.
    if (serial != m_header.paomavSerial || !m_header.paomavShown)
        return;
    m_header.paomavShown = false;
    m_header.paomav.clear();
    emit headerChanged();
}
