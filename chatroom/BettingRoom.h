#pragma once
#include "chatroom/DrawState.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>

class NavigationController;

// What the betting panel and the bet orders read and ask of the room that
// hosts them. The room answers from its own state each time it is asked.
class BettingRoom {
public:
    virtual ~BettingRoom() = default;

    // The current issue (the draw clock's nowLottery Issue).
    virtual QString currentIssue() const = 0;
    // Where the draw clock stands: bets go only on an open issue.
    virtual DrawState drawState() const = 0;
    // Betting is closed: outside the lottery's sale hours.
    virtual bool isNotTouZhuTime() const = 0;
    // The pickers have their odds.
    virtual bool isGetPlayOddsSucc() const = 0;
    // The balance label: "%@ 元宝", or "获取中..." while it is fetched.
    virtual QString remainText() const = 0;
    virtual void setRemainText(const QString &text) = 0;
    // Asks the balance again; the label shows "获取中..." until it comes.
    virtual void reloadRemain() = 0;
    // The room's minimum and maximum single bet.
    virtual qint64 minBetMoney() const = 0;
    virtual qint64 singleBet() const = 0;

    virtual QString roomID() const = 0;
    virtual qint64 roomID2() const = 0;
    virtual qint64 lotteryID() const = 0;

    // The chat is down at bet time: a reconnect starts and the order goes on.
    virtual void againConectXmpp() = 0;
    // The member's own bet card (issue, rule name, amount, play id, odds, rule id) as a local message.
    virtual void sendTouZhu(const QStringList &card) = 0;
    // The once-a-day odds guide, after the panel has opened.
    virtual void addbackTiShiPeiLvImgChat() = 0;

    // The room's rule info for the odds sheet (GetRoomRuleInfo).
    virtual bool isGetPeiLuInfo() const = 0;
    virtual QJsonArray daxiaoArr() const = 0;
    virtual QString descriptionStr() const = 0;
    virtual QString room_level() const = 0;
    // Where the odds sheet's link pushes the rebate rules.
    virtual NavigationController *roomNavigationController() const = 0;
};
