#pragma once
#include "chatroom/ChatRoom.h"
#include "chatroom/views/RoomRowView.h"
#include "platform/views/TableView.h"
#include "platform/views/ViewController.h"
#include "ui/Mytable.h"

#include <QPointer>

#include <functional>
#include <memory>

class Button;
class ImageView;
class Label;
class LSPaoMaView;

class TextView;
class WPTitleLabCycle;

// The screen of one room: shows its ChatRoom (the navigation bar, the
// header with the draw clock and balance, the message list, the input bar)
// and hands the member's taps and typing to it. The betting panel, the
// emoji board, the room menu and the last-ten drop-down attach through
// the hooks at the end.
class ChatRoomViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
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

    // Header and navigation bar.
    void buildNavView();
    void buildHeaderView();
    void showHeader();
    void buildPaoMaDeng(const QString &text);
    void suoxiaoWith(const QString &text, bool win);
    void leftMenuBtnClick();

    // The input bar and its positions with the keyboard and the emoji board.
    void addInputChatView();
    bool textViewShouldChange(int start, int length, const QString &replacement);
    void sendFaceEmojBtnClick();
    void keyboardWillShow(const QVariant &userInfo);
    void keyboardWillHide(const QVariant &userInfo);
    void touZhuBtnClick();
    void emoBtnClick();
    enum class BarPosition { Rest, Keyboard, Board };
    BarPosition barPosition() const;

    // TableViewDataSource, TableViewDelegate
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    qreal heightForRow(TableView &table, const IndexPath &indexPath) override;
    void scrollViewDidScroll(ScrollView &scrollView) override;
    void scrollViewWillBeginDragging(ScrollView &scrollView) override;

    // Where the other room components attach. Each is called with the room
    // screen; none set, the action does nothing more than put the input away.
    std::function<void(ChatRoomViewController &)> openTouZhuView;     // the betting panel
    std::function<void(ChatRoomViewController &)> openFaceBoard;      // the emoji board
    std::function<void(ChatRoomViewController &)> openRoomMenu;       // the room menu
    std::function<void(ChatRoomViewController &)> openRecentlyTenQi;  // the last-ten drop-down
    std::function<void(ChatRoomViewController &)> openKeFu;           // the customer-service chat
    // The follow-bet order of a confirmed card (the betting panel's).
    std::function<void(ChatRoomViewController &, const MessageModel &card)> genTouZhu;
    // The room owner's mute ("1") or ban ("3") request (mute and ban).
    std::function<void(ChatRoomViewController &, const RowAvatar &member, const QString &timeNum,
                       const QString &reason, const QString &state)>
        requestJinYanMember;
    // Token-aware deletion of the chat text at a position (the emoji board's);
    // without it a backspace is the text view's own.
    std::function<void(qsizetype location)> backFaceWithLocation;
    // The emoji board, when one is attached: shown in the board position.
    QPointer<View> faceBoardView;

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
    void moveBar(BarPosition position, qreal keyboardTop);
    qreal listTop() const;
    qreal barMargin() const;
    qreal boardHeight() const;
    RoomRowActions rowActions();

    ChatRoom::Inputs m_inputs;
    std::unique_ptr<ChatRoom> m_room;
    // The first row serial and the count the table shows, to tell appended and dropped rows.
    quint64 m_shownFirstSerial = 0;
    int m_shownCount = 0;
    quint64 m_paomavSerial = 0;
    bool m_scrollQueued = false;
    bool m_scrollAnimated = false;
};
