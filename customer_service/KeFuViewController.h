#pragma once
#include "Common/FatherViewController.h"
#include "Common/MessageModel.h"
#include "customer_service/KeFuConversationStore.h"
#include "customer_service/KeFuRow.h"
#include "platform/views/TableView.h"
#include "ui/FaceBoard.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <memory>

class Button;
class TextView;
class XMPPManager;

// The customer-service chat over the app's own chat connection: it signs
// in as the guest, the member or the WeChat member, talks one-to-one with
// the agent who wrote last, and keeps a member's conversation in the user
// defaults. The input bar follows the keyboard and the emoji board.
class KeFuViewController : public FatherViewController,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           private FaceBoardHost {
    Q_OBJECT
public:
    explicit KeFuViewController(QObject *parent = nullptr);
    ~KeFuViewController() override;

    // Set before the screen is shown.
    bool isFromRegistView = false;  // a guest: the shared guest account, nothing stored
    bool isFromHomePage = false;    // with isFromRegistView: pushed, not presented
    // Opened from a room: the room's id, which the sign-in turns into the resource "<id>|kefu".
    void setRoomID(const QString &roomID) { m_roomID = roomID; }
    QString roomID() const { return m_roomID; }
    void setIsFromChatRoom(bool fromRoom) { m_isFromChatRoom = fromRoom; }
    bool isFromChatRoom() const { return m_isFromChatRoom; }

    // The list's fixed sizes: T, B and E.
    static qreal listTop();
    static qreal barInset();
    static qreal boardHeight();
    static constexpr qreal barHeight = 44;
    static constexpr int maxInputLength = 120;

    // Log-in and conversation.
    void loginXmpp();
    void againConectXmpp();
    void accepNewMeassge(const MessageModel &message);
    void sendFaceEmojBtnClick() override;
    void sendMess(const QString &text, bool failed = false);
    void updataMessageTab(const KeFuConversationStore::History &history);
    void leftMenuBtnClick() override;

    // Rows.
    KeFuRow bubbleView(const QString &text, bool from, const MessageModel &withMsg) const;

    // Input, keyboard and board.
    bool textViewShouldBeginEditing();
    bool textViewShouldChangeTextInRange(int start, int length, const QString &replacementText);
    void keybordNotiChageFrame(const QVariant &userInfo, const QRectF &withRect);
    void faceBtnClick();
    void sendBtnClick() { sendFaceEmojBtnClick(); }
    void singleGestClick();
    void backFaceWithLocation(int location);

    // What tests and the screen read.
    const QString &toWhichKeFu() const { return m_toWhichKeFu; }
    const QString &fromWhoNiMing() const { return m_fromWhoNiMing; }
    const QList<KeFuMessage> &messageModelArry() const { return m_messageModelArry; }
    const QList<KeFuRow> &arrModelData() const { return m_arrModelData; }
    QString KeFuModelStr() const { return m_store ? m_store->key() : QString(); }
    TableView *chatTableView() const { return m_chatTableView; }
    View *bottomView() const { return m_bottomView; }
    TextView *textView() const { return m_textView; }
    Button *faceBtn() const { return m_faceBtn; }
    Button *sendBtn() const { return m_sendBtn; }
    FaceBoard *faceBoard() const { return m_faceBoard; }
    int keyDownType() const { return m_keyDownType; }

    // TableViewDataSource, TableViewDelegate
    int numberOfRows(TableView &table, int section) override;
    qreal heightForRow(TableView &table, const IndexPath &indexPath) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    void scrollViewWillBeginDragging(ScrollView &scrollView) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // FaceBoardHost
    Position inputPosition() const override;
    void moveInputTo(Position position) override;
    void setIskeyAnxiao(int) override {}
    void addGifMessage(const QString &) override {}

    void buildNavView();
    void addInputChatView();
    void buildFaceBoard();
    void loginResult(const QString &result);
    void askToReconnect();
    // The input goes away as a drag on the list puts it: the board closes or the keyboard goes.
    void putInputAway();
    // Sends `text` to the last agent; false (with a hint) before any agent wrote.
    bool sendToAgent(const QString &text, bool showWhenReported);
    void sendKey();
    void append(const KeFuMessage &message, const KeFuRow &row);
    void markFailed(quint64 serial);
    void storeConversation();
    void scrollToLastRow(bool animated);
    // Bar, list and board at `barTop`, in one animation.
    void placeInput(qreal barTop, qreal boardTop, double seconds, const QEasingCurve &curve);

    QString m_roomID;
    bool m_isFromChatRoom = false;
    QString m_toWhichKeFu;
    QString m_fromWhoNiMing;
    QList<KeFuMessage> m_messageModelArry;
    QVariantList messageModelArryData;
    QList<KeFuRow> m_arrModelData;
    std::unique_ptr<KeFuConversationStore> m_store;
    bool m_historyRead = false;
    quint64 m_nextSerial = 1;
    XMPPManager *xmppManger = nullptr;

    QPointer<TableView> m_chatTableView;  // the screen's view may go first
    View *m_bottomView = nullptr;
    TextView *m_textView = nullptr;
    Button *m_faceBtn = nullptr;
    Button *m_sendBtn = nullptr;
    FaceBoard *m_faceBoard = nullptr;
    int m_keyDownType = 1;
};
