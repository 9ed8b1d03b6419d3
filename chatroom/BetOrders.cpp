/*
 * Places bets for the room and carries their answers back to the screen. Panel orders enter
 * through sendBet() and follow-bets through genTouZhu(), which checks the card against the room's
 * present state first; both go out through send(). An answer then ends in showAccepted() or
 * showRefusal(), a transport failure in betOutcomeUnknown(). Callbacks hold a QPointer to this
 * object, because an answer may arrive after the room has closed; they then skip the room but
 * still show the alert or balance.
 */
#include "chatroom/BetOrders.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/Common.h"
#include "Common/MemberBalance.h"
#include "Common/MemberRequests.h"
#include "Common/UserManager.h"
#include "chatroom/BetChecks.h"
#include "chatroom/BettingRoom.h"
#include "chatroom/FollowRule.h"
#include "Common/MessageModel.h"
#include "Common/XMPPManager.h"
#include "ui/CustomAlertView.h"
#include "ui/UncertainOutcome.h"

#include <QPointer>

namespace {

const QString betTip = QStringLiteral("提示");

void betAlert(const QString &text) { CustomAlertView::sharedAlert()->alertViewWithTitle(betTip, text, {}); }

void betRechargeAlert(const QString &markup)
{
    CustomAlertView::sharedAlert()->yuebuzuViewWithTitle(betTip, markup, {});
}

// The order may have reached the server: the member is told where to check, and the balance is asked again.
void betOutcomeUnknown(const QPointer<BetOrders> &orders)
{
    // The callback may run after the room has closed, so it tests the pointer when it runs, not
    // when it is created.
    UncertainOutcome::tell(
        UncertainOutcome::betRecords,
        [orders] {
            if (orders)
                orders->room().reloadRemain();
        },
        QStringLiteral("网络不给力"));
}

QString yuanBao(const QString &amount) { return QStringLiteral("%1 元宝").arg(amount); }

// The balance a bet's answer brought: in the room while it is open, and on every other screen showing it.
void showBalance(const QPointer<BetOrders> &orders, const QString &leftMoney)
{
    // The room's label takes the amount with its unit, "12.50 元宝", while MemberBalance takes the
    // bare "12.50".
    if (orders)
        orders->room().setRemainText(yuanBao(leftMoney));
    MemberBalance::answered(leftMoney);
}

void showAccepted(const QPointer<BetOrders> &orders, const BetOrder &order, const BetReply &reply)
{
    showBalance(orders, reply.leftMoney);
    if (orders)
        orders->room().sendTouZhu(order.card());
}

void showRefusal(const QPointer<BetOrders> &orders, const BetReply &reply)
{
    // The balance is updated before the alert is raised. The recharge text holds a ${...} link, so
    // it needs the markup alert; other refusals are shown as plain text.
    if (reply.refusalCarriesBalance())
        showBalance(orders, reply.leftMoney);
    if (reply.asksForRecharge())
        betRechargeAlert(reply.refusalText());
    else
        betAlert(reply.refusalText());
}

}  // namespace

BetOrders::BetOrders(BettingRoom &room, QObject *parent)
    : QObject(parent), m_room(room), m_http(new AFHttpRequestManager(this))
{
}

// Works on its own copy: lottery, room and member are overwritten whatever the caller put there,
// and the remaining fields pass through untouched.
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
    // The order is the member's: its answer counts even once the room has gone.
    m_http->httpGetOnce(
        order.url(), {}, MemberRequests::context(), [answered](const QJsonValue &reply) { answered(BetReply::from(reply)); },
        [failed](const QString &) { failed(); });
}

void BetOrders::sendBet(const BetOrder &order)
{
    QPointer<BetOrders> self(this);
    send(
        order,
        [self, order](const BetReply &reply) {
            // Emitted ahead of the outcome, for accepted and refused orders alike. The pointer is
            // tested again further down, since a slot run by this signal can delete the object.
            if (self)
                emit self->betAnswered();
            if (reply.accepted()) {
                showAccepted(self, order, reply);
                if (self)
                    emit self->betAccepted();
            } else {
                showRefusal(self, reply);
            }
        },
        [self] {
            if (self) {
                emit self->betAnswered();
                emit self->betFailed();
            }
            betOutcomeUnknown(self);
        });
}

// Checks run in a fixed order: readable card, betting time, issue, rule, balance. The first that
// fails dismisses the follow view and returns, so no request is sent.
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
    // Compared as text, so the card's issue must match the room's character for character.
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
    // The balance is read from the label's text. An equal amount passes: with 100 left, a card of
    // 100 goes on and one of 101 is sent to recharge.
    if (BetChecks::balanceOf(m_room.remainText()) < double(card->amount)) {
        betRechargeAlert(BetChecks::rechargeMarkup());
        CustomAlertView::sharedAlert()->gentouDismiss();
        return;
    }
    BetOrder values;
    // Name, rule id, odds and play id come from the looked-up rule; amount and issue alone are
    // taken from the card. The amount is written anew from its number, so "0100" is sent as "100".
    values.betName = rule.betName;
    values.ruleId = rule.ruleId;
    values.oddsText = rule.oddsText;
    values.money = QString::number(card->amount);
    values.issue = card->issue;
    values.playId = rule.playId;
    const BetOrder order = orderFor(values);
    QPointer<BetOrders> self(this);
    send(
        order,
        [self, order](const BetReply &reply) {
            // The follow view is dismissed before any result alert is raised. The panel's signals
            // are not emitted on this path.
            CustomAlertView::sharedAlert()->gentouDismiss();
            if (reply.accepted())
                showAccepted(self, order, reply);
            else
                showRefusal(self, reply);
        },
        [self] {
            CustomAlertView::sharedAlert()->gentouDismiss();
            betOutcomeUnknown(self);
        });
}
