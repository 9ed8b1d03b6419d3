// The service chat's input: the toolbar, the cells' events, the menu's
// entries, the transfer request and the rating.
#include "customer_service/HDMessageViewController.h"

#include "customer_service/HArticleWebViewController.h"
#include "platform/chatkit/ChatHint.h"
#include "platform/chatkit/DeviceManager.h"
#include "platform/chatkit/MessageCell.h"
#include "platform/core/Dispatch.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/core/WebAddress.h"
#include "platform/media/Pasteboard.h"
#include "platform/views/Animation.h"
#include "platform/views/Application.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/EditMenu.h"
#include "platform/views/Font.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ProgressHud.h"

#include <QFile>
#include <QJsonArray>

namespace {

// "weichat" / "ctrlArgs" of a message's ext, with only the keys given that hold a value.
QJsonObject controlArguments(const QJsonObject &ext, std::initializer_list<const char *> keys)
{
    // A missing or mistyped step in this chain gives an empty object, so a message without
    // "weichat" or "ctrlArgs" ends in an empty result and needs no check of its own.
    const QJsonObject given = ext.value(QStringLiteral("weichat")).toObject().value(QStringLiteral("ctrlArgs")).toObject();
    QJsonObject arguments;
    for (const char *key : keys) {
        const QJsonValue value = given.value(QString::fromLatin1(key));
        // A null counts as not given: with {"id": 5, "serviceSessionId": null} only "id" is
        // copied, so the request never carries an empty key.
        if (!value.isUndefined() && !value.isNull())
            arguments.insert(QString::fromLatin1(key), value);
    }
    return arguments;
}

}  // namespace

void HDMessageViewController::chatToolbarDidChangeFrameToHeight(qreal height)
{
    // Both measures are taken before the animation starts and captured by value, so the block
    // works with the layout as it was when the toolbar reported its new height.
    const qreal top = contentTop();
    const qreal tableHeight = tableHeightAbove(height);
    Animation::animate(this, 0.3, [this, top, tableHeight] {
        QRectF frame = tableView()->frame();
        // The top goes first because QRectF::setTop keeps the bottom edge and so changes the
        // height. From top 0 and height 600, a top of 64 leaves 536, and setHeight(500) then gives
        // 64 to 564. In the other order the height would end at 436.
        frame.setTop(top);
        frame.setHeight(tableHeight);
        tableView()->setFrame(frame);
    });
    _scrollViewToBottom(false);
}

void HDMessageViewController::inputTextViewWillBeginEditing()
{
    // The menu is the one shared instance, so entries left by a long press on a message are
    // cleared before the text field uses it. showMenuViewController sets its own entries each time
    // and loses nothing by this.
    m_menuController = &EditMenu::shared();
    m_menuController->setMenuItems({});
}

void HDMessageViewController::didSendText(const QString &text)
{
    // Empty text sends nothing and also leaves m_atTargets as it is; the targets are dropped only
    // once a text has been handed over for sending.
    if (text.isEmpty())
        return;
    sendTextMessage(text);
    m_atTargets.clear();
}

void HDMessageViewController::moreViewPhotoAction()
{
    // The toolbar may be some other kind of view, in which case the cast gives null and there is
    // no editing to end.
    if (auto *toolbar = qobject_cast<ChatToolbar *>(m_chatToolbar.data()))
        toolbar->endEditing();
    _stopAudioPlayingWithChangeCategory(true);
    ImagePickerController *picker = imagePicker();
    picker->setSourceType(ImagePickerController::SourceType::PhotoLibrary);
    picker->setBarTintColor(Color::rgb(57, 58, 63));
    picker->setTitleFont(Font::system(19));
    presentViewController(picker, true);
}

ImagePickerController *HDMessageViewController::imagePicker()
{
    // The picker is made on first use and kept, so its delegate is set once, while
    // moreViewPhotoAction sets source and colours again at each opening.
    if (!m_imagePicker) {
        m_imagePicker = new ImagePickerController(this);
        m_imagePicker->setDelegate(this);
    }
    return m_imagePicker;
}

void HDMessageViewController::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController &picker,
                                                                                 const PickedPicture &picked)
{
    // A picture with a file is sent from its bytes on disk, under the size limit kept by
    // sendPictureFile. Only a picture without a path goes out as the decoded image.
    if (!picked.path.isEmpty())
        sendPictureFile(picked.path);
    else
        sendImageMessage(picked.originalImage);
    picker.dismissViewController(true);
}

void HDMessageViewController::imagePickerControllerDidCancel(ImagePickerController &picker)
{
    picker.dismissViewController(true);
}

void HDMessageViewController::sendPictureFile(const QString &path)
{
    // The file is read off the main thread. The worker itself uses only the path and the bytes;
    // members are touched in the inner block alone, which is posted to the main thread together
    // with the guard.
    dispatch::globalAsync([this, guard = QPointer<QObject>(this), path] {
        QFile file(path);
        QByteArray data;
        // The size is asked before opening, so a file over the limit is never loaded into memory.
        // One of exactly maxImageBytes still passes. A file that cannot be opened leaves the data
        // empty.
        if (file.size() <= maxImageBytes && file.open(QIODevice::ReadOnly))
            data = file.readAll();
        dispatch::mainAsync(guard, [this, data] {
            // Empty data stands for a file that was too large, unreadable or empty, and all three
            // get the same hint. The size is checked again because the file can grow between the
            // first check and the read.
            if (data.isEmpty() || data.size() > maxImageBytes)
                ChatHint::show(view(), LocalizedStrings::text(QStringLiteral("message.smallerImage")));
            else
                sendImageMessageWithData(data);
        });
    });
}

void HDMessageViewController::messageCellSelected(const MessageModelPtr &model)
{
    // The model is read here before any handler tests it, so callers must pass one that is not
    // null. A text reacts to a tap only when its kind is Form.
    switch (model->bodyType) {
    case Message::Text:
        if (model->kind == ServiceMessageKind::Form)
            _formMessageCellSelected(model);
        break;
    case Message::Image:
        // The flag is cleared before the handler runs, as it is for a file and for a tap on the
        // avatar; video, location and voice leave it alone.
        m_scrollToBottomWhenAppear = false;
        _imageMessageCellSelected(model);
        break;
    case Message::Video:
        _videoMessageCellSelected(model);
        break;
    case Message::Location:
        _locationMessageCellSelected(model);
        break;
    case Message::Voice:
        _audioMessageCellSelected(model);
        break;
    case Message::File:
        m_scrollToBottomWhenAppear = false;
        _fileMessageCellSelected(model);
        break;
    default:
        break;
    }
}

void HDMessageViewController::statusButtonSelected(const MessageModelPtr &model, MessageCell *)
{
    // Only a failed or pending message can be sent again from its status button; for any other
    // status the tap does nothing.
    const Message::Status status = model->message.status;
    if (status != Message::Status::Failed && status != Message::Status::Pending)
        return;
    // A message whose send is under way goes once: that send tells the outcome.
    if (!CustomerServiceClient::shared().isSending(model->message.messageId))
        resend(model->message);
}

void HDMessageViewController::avatarViewSelected(const MessageModelPtr &) { m_scrollToBottomWhenAppear = false; }

void HDMessageViewController::trackSendButtonSelected(const MessageModelPtr &model, Button *button)
{
    // The button does not know its row, so the walk goes up through the superviews to the cell
    // that holds it. A button outside any cell ends at null, and nothing is sent or deleted.
    View *holder = button;
    while (holder && !qobject_cast<MessageCell *>(holder))
        holder = holder->superview();
    if (!holder)
        return;
    // The index path is asked for while the row is still in the table, hence before
    // deleteTrackMessage. The static_cast is enough because the loop stops only at null or at a
    // MessageCell.
    m_snedButtonIndexPath = tableView()->indexPathForCell(static_cast<MessageCell *>(holder));
    _sendTrackMessage(model->message);
    deleteTrackMessage(model);
}

void HDMessageViewController::menuItemChosen(const QString &text, const QString &menuId)
{
    // An entry without an id is sent as plain text, just as if the visitor had typed it.
    if (menuId.isEmpty()) {
        sendTextMessage(text);
        return;
    }
    // The id travels beside the text: for "m1" the extension is {"msgtype": {"choice": {"menuid":
    // "m1"}}}.
    const QJsonObject choice{{QStringLiteral("menuid"), menuId}};
    sendTextMessage(text, QJsonObject{{QStringLiteral("msgtype"), QJsonObject{{QStringLiteral("choice"), choice}}}});
}

void HDMessageViewController::articleChosen(const QString &url)
{
    // While the edit menu is open, a tap on an article only closes the menu; it takes a second tap
    // to open the article.
    if (m_menuController && m_menuController->isMenuVisible()) {
        m_menuController->setMenuVisible(false, true);
        return;
    }
    auto *article = new HArticleWebViewController;
    article->setUrl(url);
    if (navigationController())
        navigationController()->pushViewController(article, true);
}

void HDMessageViewController::transferButtonSelected(const Message &offer)
{
    // One transfer request runs at a time: the flag goes up before sending and comes down in the
    // answer's handler. Messages of another kind than TransferHint are ignored.
    if (m_isSendingTransformMessage || messageKindOf(offer) != ServiceMessageKind::TransferHint)
        return;
    m_isSendingTransformMessage = true;
    // Only the two named arguments are copied from the offer, so whatever else its extension holds
    // stays out of the request.
    const QJsonObject ext{{QStringLiteral("weichat"),
                           QJsonObject{{QStringLiteral("ctrlArgs"), controlArguments(offer.ext, {"id", "serviceSessionId"})}}}};
    CustomerServiceClient &client = CustomerServiceClient::shared();
    const Message request = client.commandMessage(QStringLiteral("TransferToKf"), m_converID, ext);
    client.sendMessage(request, this, [this, offer](const Message &, const QString &error) {
        // The flag is lowered before the outcome is looked at, so the visitor can try again after
        // a failure.
        m_isSendingTransformMessage = false;
        // Success is a null string, not merely an empty one: an error that is empty but not null
        // would count as a failure here.
        if (!error.isNull()) {
            ChatHint::show(view(), LocalizedStrings::text(QStringLiteral("transferToKf.fail")));
            return;
        }
        updateTransferMessageExt(offer);
    });
}

void HDMessageViewController::updateTransferMessageExt(const Message &offer)
{
    dispatch::globalAsync([this, guard = QPointer<QObject>(this), offer] {
        // The mark goes on a copy, since the captured offer is const inside the block. That same
        // copy is stored and then used for the redraw.
        Message used = offer;
        used.ext.insert(QStringLiteral("hasTransfer"), true);
        // The row is redrawn only after the client has taken the change, so the table does not
        // show a transfer as used when the stored message says otherwise.
        if (!CustomerServiceClient::shared().updateMessage(used))
            return;
        dispatch::mainAsync(guard, [this, used] { _reloadTableViewDataWithMessage(used); });
    });
}

void HDMessageViewController::rateButtonSelected(const Message &invitation)
{
    // A second tap must not push a second rating screen. The navigation controller is checked
    // before the flag is raised, because without a screen nothing would lower it again.
    if (m_isSendingEvaluateMessage || !navigationController())
        return;
    m_isSendingEvaluateMessage = true;
    auto *rating = new SatisfactionViewController;
    rating->setMessageModel(invitation);
    rating->setDelegate(this);
    // However the rating screen goes (its back, an edge swipe), rating works again.
    connect(rating, &QObject::destroyed, this, [this] { m_isSendingEvaluateMessage = false; });
    navigationController()->pushViewController(rating, true);
}

void HDMessageViewController::linkSelected(const Message &, const QUrl &url) { chatTextCellUrlPressed(url); }

void HDMessageViewController::chatTextCellUrlPressed(const QUrl &url)
{
    // Both kinds of link taps end here, so this is the one test that decides what is handed to the
    // system to open; any other address is dropped without a hint.
    if (isWebAddress(url))
        Application::openURL(url);
}

void HDMessageViewController::copyMenuAction()
{
    // The id is taken and cleared in one step, so one long press serves one menu choice. The
    // message is then looked up afresh, and if it has left the list the pasteboard keeps its
    // content.
    if (const std::optional<QString> id = std::exchange(m_menuMessageId, std::nullopt)) {
        if (const MessageModelPtr model = m_list->modelOf(*id))
            Pasteboard::setString(model->text);
    }
}

void HDMessageViewController::deleteMenuAction()
{
    if (const std::optional<QString> id = std::exchange(m_menuMessageId, std::nullopt)) {
        // A message no longer in the list is not deleted from the client either. Otherwise the
        // stored message goes first and its row after it.
        if (m_list->modelOf(*id)) {
            CustomerServiceClient::shared().deleteMessage(m_converID, *id);
            m_list->remove(*id);
        }
    }
}

void HDMessageViewController::commitSatisfactionWithControlArguments(const QJsonObject &arguments, const QString &type,
                                                                     const QJsonArray &evaluationTagsArray)
{
    CustomerServiceClient &client = CustomerServiceClient::shared();
    Message rating = client.controlMessage(QString(), m_converID, type, arguments);
    // QJsonObject::value returns a copy, so the tags are added from the inside out: into ctrlArgs,
    // then ctrlArgs back into weichat, then weichat back into the extension. Without either
    // write-back the tags would be lost.
    QJsonObject weichat = rating.ext.value(QStringLiteral("weichat")).toObject();
    QJsonObject ctrlArgs = weichat.value(QStringLiteral("ctrlArgs")).toObject();
    ctrlArgs.insert(QStringLiteral("appraiseTags"), evaluationTagsArray);
    weichat.insert(QStringLiteral("ctrlArgs"), ctrlArgs);
    rating.ext.insert(QStringLiteral("weichat"), weichat);

    ProgressHud *hud = ProgressHud::showAddedTo(view(), true);
    hud->setLabelText(LocalizedStrings::text(QStringLiteral("comment_submit")));
    // Finished whether or not the chat is still there: the rating never shows in the visitor's history.
    client.sendMessage(rating, nullptr,
                       [screen = QPointer<HDMessageViewController>(this), conversation = m_converID,
                        id = rating.messageId, hud = QPointer<ProgressHud>(hud)](const Message &, const QString &error) {
                           // This comes before the test for the screen and uses the conversation
                           // and id copied at sending time, so the local message is removed after
                           // a failure too.
                           CustomerServiceClient::shared().deleteMessage(conversation, id);
                           if (hud)
                               hud->hide(true);
                           if (!screen)
                               return;
                           if (error.isNull())
                               screen->tableView()->reloadData();
                           ChatHint::show(screen->view(), LocalizedStrings::text(error.isNull() ? QStringLiteral("comment_suc")
                                                                                                : QStringLiteral("comment_fail")));
                       });
}

// This lowers the flag as soon as the rating screen reports going back; its destruction later sets
// the same value again, which changes nothing.
void HDMessageViewController::backFromSatisfactionViewController() { m_isSendingEvaluateMessage = false; }

void HDMessageViewController::proximitySensorChanged(bool isCloseToUser)
{
    DeviceManager &device = DeviceManager::shared();
    // The sensor stays on while the phone is at the ear, even if the voice has ended, so that
    // moving it away is still noticed. It is turned off on that later report, once nothing plays.
    if (!isCloseToUser && !m_isPlayingAudio)
        device.disableProximitySensor();
    device.useEarpiece(isCloseToUser);
}
