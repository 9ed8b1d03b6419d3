/*
 * Answers a betting panel's questions from public fields, so a test changes the next answer by
 * assigning a field. The panel's requests are only counted or stored and lead to nothing further.
 * The balance text is the exception: setRemainText writes the same field that remainText reads, so
 * what the panel sets is what it gets back.
 */
#pragma once
#include "chatroom/BettingRoom.h"

#include <QList>
#include <QStringList>

// A room as the betting panel sees it: plain values the test sets, and a
// record of what the panel asked of it.
class BettingRoomFake : public BettingRoom {
public:
    QString issue = QStringLiteral("880001");
    DrawState state = DrawState::Open;
    bool notTouZhuTime = false;
    bool playOdds = true;
    QString remain = QStringLiteral("1000 元宝");
    qint64 minimum = 10;
    qint64 maximum = 500;
    bool peiLuInfo = true;
    QJsonArray rows;
    QString description = QStringLiteral("单注最高派奖以房间规则为准。");
    // Not owned here and null until a test sets it.
    NavigationController *navigation = nullptr;

    QList<QStringList> cards;  // sendTouZhu, in order
    int reconnects = 0;
    // A reload is counted but leaves remain as it was; a test that expects a new balance assigns
    // it.
    int remainReloads = 0;
    int guides = 0;

    QString currentIssue() const override { return issue; }
    DrawState drawState() const override { return state; }
    bool isNotTouZhuTime() const override { return notTouZhuTime; }
    bool isGetPlayOddsSucc() const override { return playOdds; }
    QString remainText() const override { return remain; }
    void setRemainText(const QString &text) override { remain = text; }
    void reloadRemain() override { ++remainReloads; }
    qint64 minBetMoney() const override { return minimum; }
    qint64 singleBet() const override { return maximum; }
    // An ampersand separates query items, so this id survives in a URL only where the caller
    // encodes it.
    QString roomID() const override { return QStringLiteral("R&8"); }
    qint64 roomID2() const override { return 12; }
    qint64 lotteryID() const override { return 3; }
    void againConectXmpp() override { ++reconnects; }
    void sendTouZhu(const QStringList &card) override { cards << card; }
    void addbackTiShiPeiLvImgChat() override { ++guides; }
    bool isGetPeiLuInfo() const override { return peiLuInfo; }
    QJsonArray daxiaoArr() const override { return rows; }
    QString descriptionStr() const override { return description; }
    QString room_level() const override { return QStringLiteral("2"); }
    NavigationController *roomNavigationController() const override { return navigation; }
};
