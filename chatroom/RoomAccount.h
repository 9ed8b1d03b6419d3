#pragma once
#include "chatroom/RoomHeader.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>

class AFHttpRequestManager;
class DispatchTimer;

// The room's balance, the member's win or loss on the previous issue and
// the room's bet limits.
class RoomAccount : public QObject {
    Q_OBJECT
public:
    RoomAccount(RoomHeader &header, AFHttpRequestManager &httpManger, qint64 lotteryID, QObject *parent = nullptr);
    ~RoomAccount() override;

    // The balance button: "获取中..." until the balance comes.
    void getAmountClick();
    // Asks the balance (20-second time-out, the member's headers every time).
    void getAmount();
    void updataMoneyWithStr(const QString &money);

    // Asks the win or loss on `lastQiStr`, at most once in 3 seconds.
    void getClientIfKui(const QString &lastQiStr);
    void dongjiabool() { donghua = false; }
    // Starts the flying win/loss label; the marker shows when it ends (targetMethod).
    void suoxiaoWith(const QString &text, bool win);
    void targetMethod();

    // Asks the room's limits; `then` runs after any reply, `failed` gets a transport failure's text.
    void requestRoomLimitData(const QString &roomLevel, std::function<void()> then,
                              std::function<void(const QString &)> failed);

    bool isYing = false;
    QString yingOrKuiCounts;
    bool donghua = false;
    bool yingKuiAniLab = false;  // the flying label is on screen
    qint64 min_betmoney = 0;
    qint64 singlebet = 0;
    qint64 sumbet = 0;

    static constexpr int throttleMs = 3000;
    // The flying label's animations: 0.5 s growing, 1 s flying, 1 s fading.
    static constexpr int animationMs = 2500;

signals:
    void headerChanged();
    // The view plays the flying label with this text; red for a win, green for a loss.
    void winLossAnimation(const QString &text, bool win);

private:
    void handleWinLoss(const QJsonObject &reply, const QString &lastQiStr);

    RoomHeader &m_header;
    AFHttpRequestManager &m_http;
    qint64 m_lotteryID;
    DispatchTimer *yingKuiTimer = nullptr;
};
