#pragma once
#include "customer_service/HDRefreshTableViewController.h"
#include "customer_service/SatisfactionViewController.h"
#include "customer_service/ServiceChatList.h"
#include "platform/media/ImagePickerController.h"
#include "platform/chatkit/ChatToolbar.h"
#include "platform/chatkit/DeviceManager.h"
#include "platform/chatkit/MessageCellDelegate.h"
#include "platform/outside/CustomerServiceClient.h"
#include "platform/views/EditMenu.h"
#include "platform/views/IndexPath.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <unordered_map>

class GestureRecognizer;
class HDChatBarMoreView;
class Label;
class LongPressGesture;
class TapGesture;

// The member's chat with the operator's customer service over the
// customer-service chat client: the rows of one conversation (time rows and
// message rows) above the kit's toolbar. Pages of older messages come by
// the pull-down header; what arrives while the screen shows is appended.
class HDMessageViewController : public HDRefreshTableViewController,
                                public CustomerServiceClient::ChatManagerDelegate,
                                public ChatToolbarDelegate,
                                public MessageCellDelegate,
                                public SatisfactionViewControllerDelegate,
                                public ImagePickerDelegate,
                                public DeviceManagerDelegate,
                                private ServiceChatList::Observer {
    Q_OBJECT
public:
    using Message = CustomerServiceClient::Message;

    explicit HDMessageViewController(const QString &conversationChatter, QObject *parent = nullptr);
    ~HDMessageViewController() override;
    // The screen for `chatter`, or nullptr when it is empty. Any thread.
    static HDMessageViewController *initWithConversationChatter(const QString &chatter);

    QString conversationChatter() const { return m_converID; }

    // ---- Set-up, life cycle, welcome and paging
    void leftMenuBtnClick() override;
    void robotWelcome();
    // The welcome's address: each query value encoded on its own.
    static QString welcomeAddress(const QString &userName, const QString &token);
    static std::optional<QJsonObject> dictionaryWithJsonString(const QString &json);
    // The extension of the welcome's body (its "greetingText"'s "ext"); empty when it has none.
    static QJsonObject welcomeExt(const QString &body);
    void setLeftBarBtnItem();
    void backItemClicked();
    void backItemDidClicked() {}
    void setChatToolbar(View *toolbar);
    View *chatToolbar() const { return m_chatToolbar; }
    void _scrollViewToBottom(bool animated);
    // The page before the oldest message the pages brought, merged in front.
    void tableViewDidTriggerHeaderRefresh() override;
    void appDidEnterBackground();
    // The background tap: it takes every touch but those on the kit's
    // article rows (a cell content view tagged 1990) and form bubbles (1991).
    static bool gestureRecognizerShouldReceiveTouch(const View &touched);
    void keyBoardHidden(GestureRecognizer &recognizer);

    qint64 messageCountOfPage() const { return m_messageCountOfPage; }
    qreal timeCellHeight() const { return m_timeCellHeight; }
    const QList<Message> &messsagesSource() const { return m_list->messages(); }
    const QList<MessageRow> &dataArray() const { return m_list->rows(); }
    bool scrollToBottomWhenAppear() const { return m_scrollToBottomWhenAppear; }
    bool isPlayingAudio() const { return m_isPlayingAudio; }
    QStringList &atTargets() { return m_atTargets; }
    HDChatBarMoreView *chatBarMoreView() const { return m_chatBarMoreView; }
    View *iponexBottomView() const { return m_iponexBottomView; }
    Label *visitorWaitCountLabel() const { return m_visitorWaitCountLabel; }
    LongPressGesture *lpgr() const { return m_lpgr; }

    // ---- Receiving, formatting and sending
    // messsagesSource and dataArray are the list's (ServiceChatList), which
    // works out each change on its queue; the table follows what it applies.
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    qreal heightForRow(TableView &table, const IndexPath &indexPath) override;

    void messagesDidReceive(const QList<Message> &messages) override;
    void cmdMessagesDidReceive(const QList<Message> &messages) override;
    // The outcome of any send of the conversation, this screen's or an earlier one's.
    void messageStatusDidChange(const Message &message) override;
    void messagesDidRead(const QList<Message> &messages) override;
    void messageAttachmentStatusDidChange(const Message &message, const QString &error) override;

    static QList<MessageRow> formatMessages(const QList<Message> &messages, double &messageTimeIntervalTag)
    {
        return ServiceChatList::formatMessages(messages, messageTimeIntervalTag);
    }
    static MessageModelPtr messageModel(const Message &message) { return ServiceChatList::messageModel(message); }
    void addMessageToDataSource(const Message &message);
    void _sendMessage(const Message &message);
    void _refreshAfterSentMessage(const Message &message);
    // The message's record and row take its new state (no row: nothing changes).
    void _reloadTableViewDataWithMessage(const Message &message);
    void sendTextMessage(const QString &text);
    void sendTextMessage(const QString &text, const QJsonObject &ext);
    void sendImageMessageWithData(const QByteArray &imageData);
    void sendImageMessage(const QImage &picture);
    void _sendTrackMessage(const Message &message);
    void deleteTrackMessage(const MessageModelPtr &model);
    void didBecomeActive();
    std::optional<IndexPath> snedButtonIndexPath() const { return m_snedButtonIndexPath; }
    void setSnedButtonIndexPath(const std::optional<IndexPath> &indexPath) { m_snedButtonIndexPath = indexPath; }

    // ---- Media and attachments
    void _imageMessageCellSelected(const MessageModelPtr &model);
    void _audioMessageCellSelected(const MessageModelPtr &model);
    void _videoMessageCellSelected(const MessageModelPtr &model);
    void _locationMessageCellSelected(const MessageModelPtr &model);
    void _fileMessageCellSelected(const MessageModelPtr &model);
    void _formMessageCellSelected(const MessageModelPtr &model);
    void _downloadMessageAttachments(const Message &message);
    void _stopAudioPlayingWithChangeCategory(bool changeCategory);
    // A long press that began at `tablePoint`, in the table view's coordinates.
    void handleLongPress(const QPointF &tablePoint);
    void showMenuViewController(View *showInView, const IndexPath &indexPath, int messageType);
    // The message whose menu is open: the menu acts on it wherever its row is by then.
    std::optional<QString> menuMessageId() const { return m_menuMessageId; }
    EditMenu *menuController() const { return m_menuController; }

    // ---- Input, cell events and menus
    void chatToolbarDidChangeFrameToHeight(qreal height) override;
    void inputTextViewWillBeginEditing() override;
    void didSendText(const QString &text) override;
    void moreViewPhotoAction() override;

    void messageCellSelected(const MessageModelPtr &model) override;
    void statusButtonSelected(const MessageModelPtr &model, MessageCell *cell) override;
    void avatarViewSelected(const MessageModelPtr &model) override;
    void trackSendButtonSelected(const MessageModelPtr &model, Button *button) override;
    void menuItemChosen(const QString &text, const QString &menuId) override;
    void articleChosen(const QString &url) override;
    void transferButtonSelected(const Message &offer) override;
    void rateButtonSelected(const Message &invitation) override;
    void linkSelected(const Message &message, const QUrl &url) override;
    void chatTextCellUrlPressed(const QUrl &url);

    void copyMenuAction();
    void deleteMenuAction();
    void updateTransferMessageExt(const Message &offer);
    void commitSatisfactionWithControlArguments(const QJsonObject &arguments, const QString &type,
                                                const QJsonArray &evaluationTagsArray) override;
    void backFromSatisfactionViewController() override;
    void proximitySensorChanged(bool isCloseToUser) override;
    ImagePickerController *imagePicker();
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController &picker,
                                                            const PickedPicture &picked) override;
    void imagePickerControllerDidCancel(ImagePickerController &picker) override;
    // The largest picture file that is sent.
    static constexpr qint64 maxImageBytes = 10000000;
    bool isSendingTransformMessage() const { return m_isSendingTransformMessage; }
    bool isSendingEvaluateMessage() const { return m_isSendingEvaluateMessage; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // ---- Set-up, life cycle, welcome and paging
    void askForWelcome();
    // The table's height between the navigation view and a toolbar this high.
    qreal tableHeightAbove(qreal toolbarHeight);

    QString m_converID;
    qint64 m_messageCountOfPage = 10;
    qreal m_timeCellHeight = 30;
    bool m_scrollToBottomWhenAppear = true;
    QStringList m_atTargets;
    QPointer<View> m_chatToolbar;
    View *m_iponexBottomView = nullptr;
    HDChatBarMoreView *m_chatBarMoreView = nullptr;
    Label *m_visitorWaitCountLabel = nullptr;
    TapGesture *m_tapRecognizer = nullptr;
    LongPressGesture *m_lpgr = nullptr;

    // ---- Receiving, formatting and sending
    // The table follows the list.
    void rowsAppended(int first, int count) override;
    void pageInserted(const QList<Message> &page, int count, bool firstRowRemoved) override;
    void rowReplaced(int row, const MessageModelPtr &old) override;
    void rowsRemoved(const QList<int> &rows, const MessageModelPtr &removed) override;
    void rowsReset() override;
    // What a send's completion does to the list.
    void sendFinished(const Message &message, const QString &error);
    // Sends the message again; its row shows it pending meanwhile.
    void resend(const Message &message);

    // Each message row's height at the table's width, measured once.
    std::unordered_map<MessageModelPtr, qreal> m_rowHeights;
    qreal m_rowHeightsWidth = 0;
    std::unique_ptr<ServiceChatList> m_list;
    std::optional<IndexPath> m_snedButtonIndexPath;

    // ---- Media and attachments
    // Reads the picture on a worker, small enough for the screen, and opens
    // it in the viewer; a file that is no picture shows a hint.
    void showImageAtPath(const QString &path);
    void playVideoAtPath(const QString &path);
    // Fetches the message's file under a progress HUD with the kit text
    // `progressKey`, then opens it, or shows the hint `failKey`.
    void fetchAttachmentThen(const Message &message, const char *progressKey, const char *failKey,
                             void (HDMessageViewController::*open)(const QString &));

    bool m_isPlayingAudio = false;
    // A picture being read for the viewer: another tap opens nothing more.
    bool m_isReadingImage = false;
    EditMenu *m_menuController = nullptr;
    std::optional<QString> m_menuMessageId;
    std::optional<EditMenu::Item> m_copyMenuItem;
    std::optional<EditMenu::Item> m_deleteMenuItem;

    // ---- Input, cell events and menus
    // The album file of a picked picture, read after the picker has gone.
    void sendPictureFile(const QString &path);
    QPointer<ImagePickerController> m_imagePicker;
    bool m_isSendingTransformMessage = false;
    bool m_isSendingEvaluateMessage = false;
};
