#pragma once
#include "chatroom/BettingRoom.h"
#include "chatroom/ChatRoom.h"
#include "ui/FaceBoard.h"
#include "ui/faceView.h"
#include "ui/WPPageControl.h"
#include "chatroom/views/RoomRowView.h"
#include "platform/views/TableView.h"
#include "platform/views/ViewController.h"
#include "ui/Mytable.h"

#include <QElapsedTimer>
#include <QPointer>

#include <functional>
#include <memory>

class BettingPanel;
class ChatCell;
class Button;
class ChatRoomJinYan;
class ImageView;
class Label;
class ProgressHud;
class RoomDropDowns;
class LSPaoMaView;

class TextField;
class TextView;
class WPTitleLabCycle;

// The screen of one room: shows its ChatRoom (the navigation bar, the
// header with the draw clock and balance, the message list, the input bar)
// and hands the member's taps and typing to it. It hosts the betting
// panel, the emoji board, the room menu and the last-ten drop-down.
class ChatRoomViewController : public ViewController,
                               public TableViewDataSource,
                               public TableViewDelegate,
                               private BettingRoom,
                               private FaceBoardHost {
    Q_OBJECT
public:
    explicit ChatRoomViewController(QObject *parent = nullptr);
    ~ChatRoomViewController() override;

    // Set by the lobby before the screen is shown.
    void setTitleStr(const QString &title) { m_inputs.titleStr = title; }
    void setRoomID(const QString &roomID) { m_inputs.roomID = roomID; }
    void setRoomID2(qint64 roomID2) { m_inputs.roomID2 = roomID2; }
    void setLotteryID(qint64 lotteryID) { m_inputs.lotteryID = lotteryID; }
    void setTitleArray(const QStringList &titles) { m_inputs.titleArray = titles; }
    void setRoom_level(const QString &level) { m_inputs.room_level = level; }

    // The room's logic, made when the screen loads.
    ChatRoom *room() const { return m_room.get(); }

    // Views.
    QPointer<Mytable> chatTableView;
    View *headView = nullptr;
    ImageView *hongImag = nullptr;
    Label *nowQi = nullptr, *resiTime = nullptr, *canadaStopLab = nullptr, *canadaOpenLab = nullptr,
          *outTime = nullptr, *remainLab = nullptr, *remain = nullptr, *yingKuiLab = nullptr, *lastQi = nullptr,
          *lastResults = nullptr;
    ImageView *yingKuiImg = nullptr;
    ImageView *sanJiaoImg = nullptr;
    Button *rightMenuBtn = nullptr;
    Button *keFuMenuBtn = nullptr;
    WPTitleLabCycle *titleCycle = nullptr;
    QPointer<LSPaoMaView> paomav;
    QPointer<Label> yingKuiAniLab;
    View *bottomView = nullptr;
    TextView *textView = nullptr;
    Button *touZhuBtn = nullptr;
    Button *emoBtn = nullptr;
    // 1 once the emoji button asked for the board while the keyboard was up.
    int iskeyAnxiao = 0;
    BettingPanel *touZhuPanel = nullptr;
    FaceBoard *faceBoard = nullptr;
    ChatRoomJinYan *jinYan = nullptr;
    // The room menu and the last-ten drop-down.
    RoomDropDowns *dropDowns = nullptr;
    // Shown while the customer-service button opens the service chat.
    ProgressHud *hud = nullptr;
    // The full-screen first-use guide shown now, if any.
    QPointer<ImageView> backTiShiImg;

    // Header and navigation bar.
    void buildNavView();
    void buildHeaderView();
    void showHeader();
    void buildPaoMaDeng(const QString &text);
    void suoxiaoWith(const QString &text, bool win);
    void leftMenuBtnClick();
    void rightMenuBtnClick();
    // The service chat: over the app's own chat (the room signs in again when
    // it is next shown) or the customer-service client's.
    void initHub();
    void keFuMenuBtnClick();
    void recentlyTenQiBtnClick();

    // The once-a-day guides of the chat and of the odds.
    void addbackTiShiImgChat();
    void addbackTiShiPeiLvImgChat() override;
    void backTiShiImgPressed();
    void backTiShiPeiLvImgPressed();

    // The input bar and its positions with the keyboard and the emoji board.
    void addInputChatView();
    void someSet();
    bool textViewShouldChange(int start, int length, const QString &replacement);
    void sendFaceEmojBtnClick() override;
    void keyboardWillShow(const QVariant &userInfo);
    void keyboardWillHide(const QVariant &userInfo);
    // The amount field's keyboard lifts the betting panel.
    void dealKeyboardFrame(const QVariant &userInfo);
    // The amount field keeps its first 8 characters; its return key ends its editing.
    void textFieldDidChange(TextField *field);
    bool textFieldShouldReturn(TextField *field);
    void touZhuBtnClick();
    void emoBtnClick();
    using BarPosition = FaceBoardHost::Position;
    BarPosition barPosition() const;

    // TableViewDataSource, TableViewDelegate
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    qreal heightForRow(TableView &table, const IndexPath &indexPath) override;
    void scrollViewDidScroll(ScrollView &scrollView) override;
    void scrollViewWillBeginDragging(ScrollView &scrollView) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void wireRoom();
    void showToast(ChatRoom::Toast slot, const QString &text);
    void showFollowDialog(const MessageModel &card);
    void showMuteDialog(const RowAvatar &member);
    void rowsChanged();
    void scrollToLastRow(bool animated);
    void queueListUpdate();
    // Moves the table to its last row, which the list then follows again.
    void showLastRow(bool animated);
    // Brings the table to the list's rows.
    void applyRows();
    // The list's index of a table row, or -1 once the list dropped it.
    qsizetype listIndex(int tableRow) const;
    void moveBar(BarPosition position, qreal keyboardTop);
    void buildTouZhuView();
    void buildFaceBoard();
    // Shows a guide picture over the room when it is due; `pressed` dismisses it.
    void showGuideIfDue(const QString &firstKey, const QString &dayKey, const QString &picturePrefix,
                        void (ChatRoomViewController::*pressed)());
    void dismissGuide(const QString &firstKey, const QString &dayKey);

    // BettingRoom
    QString currentIssue() const override;
    DrawState drawState() const override;
    bool isNotTouZhuTime() const override;
    bool isGetPlayOddsSucc() const override;
    QString remainText() const override;
    void setRemainText(const QString &text) override;
    void reloadRemain() override;
    qint64 minBetMoney() const override;
    qint64 singleBet() const override;
    QString roomID() const override { return m_inputs.roomID; }
    qint64 roomID2() const override { return m_inputs.roomID2; }
    qint64 lotteryID() const override { return m_inputs.lotteryID; }
    void againConectXmpp() override;
    void sendTouZhu(const QStringList &card) override;
    bool isGetPeiLuInfo() const override;
    QJsonArray daxiaoArr() const override;
    QString descriptionStr() const override;
    QString room_level() const override { return m_inputs.room_level; }
    NavigationController *roomNavigationController() const override { return navigationController(); }

    // FaceBoardHost
    Position inputPosition() const override { return barPosition(); }
    void moveInputTo(Position position) override;
    void setIskeyAnxiao(int value) override { iskeyAnxiao = value; }
    void addGifMessage(const QString &content) override;
    qreal listTop() const;
    qreal barMargin() const;
    qreal boardHeight() const;
    RoomRowActions rowActions();
    static ChatCell *dequeueChatCell(TableView &table, const QString &identifier);

    ChatRoom::Inputs m_inputs;
    std::unique_ptr<ChatRoom> m_room;
    // The first row serial and the count the table shows, to tell appended and dropped rows.
    quint64 m_shownFirstSerial = 0;
    int m_shownCount = 0;
    quint64 m_paomavSerial = 0;
    bool m_updateQueued = false;
    // Since the table's last update: messages that trickle in reach it at most once a frame.
    QElapsedTimer m_sinceListUpdate;
    bool m_rowsBehind = false;
    bool m_scrollWanted = false;
    bool m_scrollAnimated = false;
};
