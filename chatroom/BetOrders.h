#pragma once
#include "betting/PlayModel.h"
#include "chatroom/BetOrder.h"

#include <QList>

#include <QObject>

class AFHttpRequestManager;
class BettingRoom;
class MessageModel;

// Sends the room's bet orders and follow-bets and shows their answers: the
// new balance, the member's own bet card with the issue that was sent, or
// the server's refusal. An order belongs to the member who placed it: an
// answer that comes after this object (and so the room) has gone still
// shows its balance wherever the balance shows, and its refusal.
class BetOrders : public QObject {
    Q_OBJECT
public:
    explicit BetOrders(BettingRoom &room, QObject *parent = nullptr);

    // An order from the betting panel whose checks passed.
    void sendBet(const BetOrder &order);
    // The follow of another member's bet card, after its confirmation: the
    // room's own rule of the card, looked up in `pages` (the pickers' rules),
    // at the room's odds. Cards whose fields do not read place nothing.
    void genTouZhu(const MessageModel &card, const QList<QList<PlayModel>> &pages);

    // The order `values` as the room would send it now (lottery, room and member filled in).
    BetOrder orderFor(BetOrder values) const;

    BettingRoom &room() const { return m_room; }

signals:
    // A panel order was answered, accepted or not.
    void betAnswered();
    // A panel order was accepted, or failed in transport: the panel closes.
    void betAccepted();
    void betFailed();

private:
    void send(const BetOrder &order, std::function<void(const BetReply &)> answered,
              std::function<void()> failed);

    BettingRoom &m_room;
    AFHttpRequestManager *m_http;
};
