#include "chatroom/BetOrders.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/Common.h"
#include "Common/UserManager.h"
#include "chatroom/BetChecks.h"
#include "chatroom/BettingRoom.h"
#include "chatroom/FollowRule.h"
#include "Common/MessageModel.h"
#include "Common/XMPPManager.h"
#include "ui/CustomAlertView.h"
#include "ui/UncertainOutcome.h"

namespace {

const QString betTip = QStringLiteral("提示");

void betAlert(const QString &text) { CustomAlertView::sharedAlert()->alertViewWithTitle(betTip, text, {}); }

void betRechargeAlert(const QString &markup)
{
    CustomAlertView::sharedAlert()->yuebuzuViewWithTitle(betTip, markup, {});
}

// The order may have reached the server: the member is told where to check, and the balance is asked again.
void betOutcomeUnknown(BettingRoom &room)
{
    UncertainOutcome::tell(UncertainOutcome::betRecords, [&room] { room.reloadRemain(); }, QStringLiteral("网络不给力"));
}

QString yuanBao(const QString &amount) { return QStringLiteral("%1 元宝").arg(amount); }

}  // namespace

BetOrders::BetOrders(BettingRoom &room, QObject *parent)
    : QObject(parent), m_room(room), m_http(new AFHttpRequestManager(this))
{
}

BetOrder BetOrders::orderFor(BetOrder values) const
{
    values.lotteryID = m_room.lotteryID();
    values.roomID = m_room.roomID();
    values.memberid = UserManager::sharedUser()->memberid();
    return values;
}

void BetOrders::send(const BetOrder &order, std::function<void(const BetReply &)> answered,
                     std::function<void()> failed)
{
    if (!XMPPManager::sharedManager()->isConnectIM())
        m_room.againConectXmpp();
    m_http->httpGetOnce(
        order.url(), {}, this, [answered](const QJsonValue &reply) { answered(BetReply::from(reply)); },
        [failed](const QString &) { failed(); });
}

void BetOrders::sendBet(const BetOrder &order)
{
    send(
        order,
        [this, order](const BetReply &reply) {
            emit betAnswered();
            if (reply.accepted()) {
                showAccepted(order, reply);
                emit betAccepted();
            } else {
                showRefusal(reply);
            }
        },
        [this] {
            emit betAnswered();
            emit betFailed();
            betOutcomeUnknown(m_room);
        });
}

void BetOrders::genTouZhu(const MessageModel &message, const QList<QList<PlayModel>> &pages)
{
    const std::optional<BetCard> card = BetCard::parse(message.messageContent());
    if (!card) {
        CustomAlertView::sharedAlert()->gentouDismiss();
        return;
    }
    // The clock may have moved on while the confirmation was open.
    if (m_room.isNotTouZhuTime() || !takesBets(m_room.drawState())) {
        CustomAlertView::sharedAlert()->gentouDismiss();
        betAlert(m_room.isNotTouZhuTime() ? QStringLiteral("还未到投注时间噢") : BetChecks::sealedAlert());
        return;
    }
    if (card->issue != m_room.currentIssue()) {
        Common::showNoNetWorkView(QStringLiteral("只能跟投当前期"));
        CustomAlertView::sharedAlert()->gentouDismiss();
        return;
    }
    const FollowRule rule = FollowRule::lookUp(*card, pages);
    if (!rule.refusal.isEmpty()) {
        CustomAlertView::sharedAlert()->gentouDismiss();
        betAlert(rule.refusal);
        return;
    }
    if (BetChecks::balanceOf(m_room.remainText()) < double(card->amount)) {
        betRechargeAlert(BetChecks::rechargeMarkup());
        CustomAlertView::sharedAlert()->gentouDismiss();
        return;
    }
    BetOrder values;
    values.betName = rule.betName;
    values.ruleId = rule.ruleId;
    values.oddsText = rule.oddsText;
    values.money = QString::number(card->amount);
    values.issue = card->issue;
    values.playId = rule.playId;
    const BetOrder order = orderFor(values);
    send(
        order,
        [this, order](const BetReply &reply) {
            CustomAlertView::sharedAlert()->gentouDismiss();
            if (reply.accepted())
                showAccepted(order, reply);
            else
                showRefusal(reply);
        },
        [this] {
            CustomAlertView::sharedAlert()->gentouDismiss();
            betOutcomeUnknown(m_room);
        });
}

void BetOrders::showAccepted(const BetOrder &order, const BetReply &reply)
{
    m_room.setRemainText(yuanBao(reply.leftMoney));
    m_room.sendTouZhu(order.card());
}

void BetOrders::showRefusal(const BetReply &reply)
{
    if (reply.refusalCarriesBalance())
        m_room.setRemainText(yuanBao(reply.leftMoney));
    if (reply.asksForRecharge())
        betRechargeAlert(reply.refusalText());
    else
        betAlert(reply.refusalText());
}
