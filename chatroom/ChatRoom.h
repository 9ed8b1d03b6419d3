#pragma once
#include "chatroom/DrawClock.h"
#include "chatroom/MessageKind.h"
#include "Common/MessageModel.h"
#include "chatroom/ReAsk.h"
#include "chatroom/RoomAccount.h"
#include "chatroom/RoomChatLink.h"
#include "chatroom/RoomHeader.h"
#include "chatroom/RoomMessageList.h"
#include "chatroom/RowBuilder.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class AFHttpRequestManager;
class DispatchTimer;

// The logic of one room screen: the chat of the room, its history and
// welcome, the draw clock, the balance and limits, and the member's sends.
// The room's views read its header, its list and its flags, and act on its
// signals; nothing here draws.
class ChatRoom : public QObject, private DrawClockHost {
    Q_OBJECT
public:
    // What the lobby hands the room.
    struct Inputs {
        QString titleStr;
        QString roomID;
        qint64 roomID2 = 0;
        qint64 lotteryID = 0;
        QStringList titleArray;
        QString room_level;
    };
    // How a toast is shown: the long slot (showNoNetWorkView) or the short one (showLoginXmppSuccView).
    enum class Toast { Long, Short };

    ChatRoom(const Inputs &inputs, std::shared_ptr<const TextMeasurer> measurer, qreal screenWidth,
             QObject *parent = nullptr);
    // Leaving the room: the clock stops and the chat closes if it is still this room's.
    ~ChatRoom() override;

    const Inputs &inputs() const { return m_inputs; }
    const RoomHeader &header() const { return m_header; }
    RoomMessageList &list() { return m_list; }
    DrawClock &clock() { return *m_clock; }
    RoomAccount &account() { return *m_account; }
    RoomChatLink &link() { return *m_link; }

    // Start-up: the chat sign-in and the three first requests, then the chain
    // of limits, history and the combined issue request. A link of the chain
    // that fails is asked again after a pause until it is answered; its
    // failure text shows once.
    void viewDidLoad();
    // Each appearance: the network toast and the sign-in after the service chat.
    void viewDidAppear();
    // Back from the background or the network: the clock starts again.
    void refreshtime();
    void checkNetworkStatusNotification() { refreshtime(); }
    void checkNoNetworkNotification();

    // A message of the room's group chat.
    void accepNewMeassge(const MessageModel &message);
    void requestLastTenMessage();
    // What a history reply gives the room: the items its list keeps, newest
    // first, and the grade that the text before them gives; nothing unless
    // the server accepted it.
    struct HistoryRead {
        bool accepted = false;
        QList<MessageModel> shown;
        std::optional<QString> gradeBefore;
    };
    // Reads a history reply from the newest item back, the older items not at all. Runs on a worker.
    static HistoryRead readHistory(const QJsonValue &reply);
    // The rows of a history read; the member's own by member id (`nickName` where an item has none).
    void showHistory(HistoryRead read, const QString &memberID, const QString &nickName);
    void requsetPeiLuInfo();
    void requestClientJinYanState();
    void getSurplusDateDataAndLastQiDataAndPeiLuAndMoney();
    void againConectXmpp() override { m_link->againConectXmpp(); }

    // Sending and the local messages.
    void sendMess(const QString &text);
    void messFailBtnClick(quint64 rowSerial);
    void sendTouZhu(const QStringList &fields);
    // The member's own GIF, by its content text.
    void gifBtnClicked(const QString &content);
    void sendXiTongNews() override;
    void sendSystemBriefMessage(const QString &text) override;
    void sendXiTongNewsa() override;
    void sendSystemShowTouZhuIfoView(const QString &text, const QString &qiNum) override;
    void sendWelcomeLevelMessage();

    // A tap on a bet card: refused with a pop-up while betting is closed, the
    // issue sealed or the card of another issue; otherwise the follow dialog.
    void genTouBtnClick(quint64 rowSerial);
    // A tap on an avatar: a room owner gets the mute dialog for another member.
    void headPressed(const RowAvatar &avatar);

    // The newest draw of the last-ten drop-down, for the draw clock.
    void lastqi(const Lottery10Model &newest) { m_clock->lastqi(newest); }

    // The marquee: a newer one replaces the one shown and ends 60 s after it came.
    void buildPaoMaDeng(const QString &text);
    // The end of the marquee with this serial; nothing once a newer one replaced it.
    void paoMaFinished(quint64 serial);
    static constexpr int marqueeMs = 60000;
    static constexpr int resendSpinnerMs = 1500;

    // The room's state as its views and panels read it.
    bool isFirstWelcomLevel() const { return m_isFirstWelcomLevel; }
    const QString &myGrade() const { return m_myGrade; }
    bool isJinYan() const { return m_isJinYan; }
    qint64 jinYanEndTime() const { return m_jinYanEndTime; }
    bool isBackKeFu() const { return m_isBackKeFu; }
    // The service chat of the app's own transport was opened: the next appearance signs in again.
    void setIsBackKeFu(bool back) { m_isBackKeFu = back; }
    const QJsonValue &daxiaoArr() const { return m_daxiaoArr; }
    const QString &descriptionStr() const { return m_descriptionStr; }
    bool isGetPeiLuInfo() const { return m_isGetPeiLuInfo; }
    bool isGetPlayOddsSucc() const { return m_isGetPlayOddsSucc; }

signals:
    void headerChanged();
    void toast(ChatRoom::Toast slot, const QString &text);
    void alert(const QString &title, const QString &text);
    // The pickers' issue and odds groups (big/small, number, special).
    void issueForPickers(const QString &issue);
    void playOdds(const QJsonValue &danShuang, const QJsonValue &shuZi, const QJsonValue &teShu);
    void winLossAnimation(const QString &text, bool win);
    // The follow-bet dialog for this card; its confirmation places the bet.
    void followRequested(const MessageModel &card);
    // The room owner's mute-or-ban dialog for this member.
    void muteDialogRequested(const RowAvatar &avatar);

private:
    // DrawClockHost
    void request(const QString &url, Reply done, Failed failed) override;
    RoomHeader &clockHeader() override { return m_header; }
    void showHeader() override { emit headerChanged(); }
    void showAlert(const QString &title, const QString &text) override { emit alert(title, text); }
    bool isConnectIM() const override;
    void getClientIfKui() override { m_account->getClientIfKui(m_clock->lastQiStr()); }
    void liftExpiredMute(qint64 serverSeconds) override;
    void betLimits(qint64 &minimum, qint64 &single, qint64 &total) const override;
    void setIssueStr(const QString &issue) override { emit issueForPickers(issue); }

    void requestRoomLimits();
    // A link of the start-up chain failed: `ask` again after the pause; the first failure's text as a toast.
    void startUpFailed(std::function<void()> ask, const QString &text);
    void settleHeldWelcome();
    // The clock's numbers of the combined request's current-issue and previous-issue parts.
    struct IssueRequests {
        quint64 current, previous;
    };
    // The combined reply; its issue parts count as the clock's requests `issueRequests`.
    void handleTotalInfo(const QJsonObject &reply, IssueRequests issueRequests);
    void handleJinYanState(const QJsonObject &reply);
    void welcome(const MessageModel &message);
    void appendReceived(RoomRow row, const MessageModel &message);
    quint64 appendLocal(MessageKind kind, const QString &desc, RoomRow row, RoomMessageList::Scroll scroll);
    MessageModel localMessage(MessageKind kind, const QString &desc) const;
    void sendOnChat(quint64 rowSerial, const QString &text);
    RowBuilder rows() const { return RowBuilder(*m_measurer, m_screenWidth, m_inputs.lotteryID); }
    bool isOwnMessage(const MessageModel &message, const QString &memberID, const QString &nickName) const;

    Inputs m_inputs;
    std::shared_ptr<const TextMeasurer> m_measurer;
    qreal m_screenWidth;
    RoomHeader m_header;
    RoomMessageList m_list;
    AFHttpRequestManager *httpManger;
    std::unique_ptr<DrawClock> m_clock;
    RoomAccount *m_account;
    RoomChatLink *m_link;
    DispatchTimer *m_marqueeTimer;
    ReAsk m_startUpReAsk;

    bool m_isFirstWelcomLevel = true;
    bool isWelcomLevel = false;
    QString firstComeClientGrade;
    QString firstComeClientNickName;
    QString m_myGrade;
    bool m_isJinYan = false;
    qint64 m_jinYanEndTime = 0;
    bool m_isBackKeFu = false;
    QJsonValue m_daxiaoArr;
    QString m_descriptionStr;
    bool m_isGetPeiLuInfo = false;
    bool m_isGetPlayOddsSucc = false;
};
