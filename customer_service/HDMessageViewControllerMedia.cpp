// The service chat's media: images, voice, video, places, forms, downloads
// and the long-press menu.
#include "customer_service/HDMessageViewController.h"

#include "customer_service/HDLocationViewController.h"
#include "customer_service/HFormWebViewController.h"
#include "platform/chatkit/ChatHint.h"
#include "platform/chatkit/DeviceManager.h"
#include "platform/chatkit/MessageCell.h"
#include "platform/chatkit/MessageReadManager.h"
#include "platform/core/Dispatch.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/media/MoviePlayerViewController.h"
#include "platform/views/NavigationController.h"
#include "platform/views/PhotoViewerController.h"
#include "platform/views/PictureDecoding.h"
#include "platform/views/ProgressHud.h"
#include "platform/views/Screen.h"

#include <QFileInfo>
#include <QImage>

namespace {

using Message = CustomerServiceClient::Message;

QString kitText(const char *key) { return LocalizedStrings::text(QString::fromLatin1(key)); }

// Downloading and Downloaded both give false, so a fetch that is under way or finished is not
// started again.
bool isFailedOrPending(int status) { return status == Message::DownloadFailed || status == Message::DownloadPending; }

}  // namespace

void HDMessageViewController::_imageMessageCellSelected(const MessageModelPtr &model)
{
    if (!model || model->bodyType != Message::Image)
        return;
    CustomerServiceClient &client = CustomerServiceClient::shared();
    const Message::Body &body = model->message.body;
    // Without a thumbnail the tap opens nothing. It asks for the picture and the thumbnail, and
    // each answer redraws the row or shows the hint, so a later tap can open the picture.
    if (body.thumbnailDownloadStatus != Message::Downloaded) {
        const auto refreshed = [this](const Message &message, const QString &error) {
            if (!error.isNull())
                return ChatHint::show(view(), kitText("message.thumImageFail"));
            _reloadTableViewDataWithMessage(message);
        };
        client.downloadAttachment(model->message, this, refreshed);
        client.downloadThumbnail(model->message, this, refreshed);
        return;
    }
    // A status of Downloaded is not enough by itself: with an empty path the picture is fetched
    // again.
    if (body.downloadStatus == Message::Downloaded && !body.localPath.isEmpty())
        return showImageAtPath(body.localPath);
    fetchAttachmentThen(model->message, "message.downloadingImage", "message.imageFail",
                        &HDMessageViewController::showImageAtPath);
}

// Pictures and videos share this path and differ in the member function passed as open. failKey is
// kept as a bare pointer until the download ends, so it must outlive the call, as a string literal
// does.
void HDMessageViewController::fetchAttachmentThen(const Message &message, const char *progressKey,
                                                  const char *failKey, void (HDMessageViewController::*open)(const QString &))
{
    // The hud is held weakly because it may be gone before the download answers.
    QPointer<ProgressHud> hud = ProgressHud::showAddedTo(view(), true);
    hud->setLabelText(kitText(progressKey));
    CustomerServiceClient::shared().downloadAttachment(message, this, [this, hud, failKey, open](const Message &outcome,
                                                                                               const QString &error) {
        if (hud)
            hud->hide(true);
        // A download that reports no error but gives no path counts as failed, so open never
        // receives an empty path.
        if (!error.isNull() || outcome.body.localPath.isEmpty())
            return ChatHint::show(view(), kitText(failKey));
        (this->*open)(outcome.body.localPath);
    });
}

void HDMessageViewController::showImageAtPath(const QString &path)
{
    // Decoding takes time, and a second tap meanwhile would present a second viewer. The flag
    // therefore covers the time from the tap to the end of decoding.
    if (m_isReadingImage)
        return;
    m_isReadingImage = true;
    // The target size is in device pixels: a screen of 400 by 800 at a ratio of 2 gives 800 by
    // 1600. This keeps the picture sharp without asking for more than the screen can show.
    const QSize screen = (Screen::bounds().size() * view()->devicePixelRatioF()).toSize();
    dispatch::globalAsync(
        this, [path, screen] { return PictureDecoding::readFile(path, screen, Qt::KeepAspectRatio); },
        [this, path](const QImage &image) {
            // Lowered before the result is tested, so an unreadable file does not block the
            // pictures tapped after it.
            m_isReadingImage = false;
            if (image.isNull()) {
                qWarning("Read %s failed!", qPrintable(path));
                return ChatHint::show(view(), kitText("message.imageUnreadable"));
            }
            presentViewController(new PhotoViewerController({image}), true);
        });
}

void HDMessageViewController::_audioMessageCellSelected(const MessageModelPtr &model)
{
    if (!model)
        return;
    const int status = model->message.body.downloadStatus;
    // This test comes before the one for the file, which does not exist yet during a download;
    // otherwise each further tap would start another fetch.
    if (status == Message::Downloading)
        return ChatHint::show(view(), kitText("message.downloadingAudio"));
    // A voice not fetched yet (or whose file went) is fetched again.
    if (status == Message::DownloadFailed || !QFileInfo::exists(model->fileLocalPath)) {
        ChatHint::show(view(), kitText("message.downloadingAudio"));
        // The completion handler is empty, so the voice does not start by itself when it arrives.
        // A later tap finds the file and plays it.
        CustomerServiceClient::shared().downloadAttachment(model->message, this, {});
        return;
    }
    if (model->bodyType != Message::Voice)
        return;
    MessageReadManager &reads = MessageReadManager::shared();
    DeviceManager &device = DeviceManager::shared();
    // The read manager decides whether this tap starts or stops a voice. Its callback redraws the
    // table when a voice was playing before or is playing now, so both rows can change their look.
    const bool play = reads.prepareMessageAudioModel(model, [this](const MessageModelPtr &previous,
                                                                   const MessageModelPtr &current) {
        if (previous || current)
            tableView()->reloadData();
    });
    if (!play) {
        // A tap on the voice that plays stops it.
        device.stopPlaying();
        m_isPlayingAudio = false;
        return;
    }
    // Raised before the sensor is enabled, because proximitySensorChanged turns the sensor off on
    // an "away" report while this flag is down.
    m_isPlayingAudio = true;
    device.enableProximitySensor();
    device.asyncPlayingWithPath(model->fileLocalPath, this, [this, model](const QString &) {
        // A voice started since is the read manager's playing one now: it plays on.
        MessageReadManager &readManager = MessageReadManager::shared();
        // With voice A playing and B tapped, the end of A finds B as the playing model and leaves
        // it alone.
        if (readManager.playingModel() == model)
            readManager.stopMessageAudioModel();
        dispatch::mainAsync(QPointer<QObject>(this), [this] {
            tableView()->reloadData();
            // Asked again here because this block runs later, and another voice may have begun in
            // between. The flag and the sensor belong to whichever voice plays now, so they are
            // reset only when there is none.
            if (MessageReadManager::shared().playingModel())
                return;
            m_isPlayingAudio = false;
            DeviceManager::shared().disableProximitySensor();
        });
    });
}

void HDMessageViewController::_videoMessageCellSelected(const MessageModelPtr &model)
{
    if (!model)
        return;
    const Message::Body &body = model->message.body;
    // The model's own path wins, and the message's path is used only when that one is empty.
    const QString path = model->fileLocalPath.isEmpty() ? body.localPath : model->fileLocalPath;
    // A video not fetched yet has no file of its own: its address stands for it.
    if (path.isEmpty() && body.remotePath.isEmpty())
        return ChatHint::show(view(), kitText("message.videoFail"));
    CustomerServiceClient &client = CustomerServiceClient::shared();
    // A video opens in stages: first its thumbnail must be on disk, then its file. Without the
    // thumbnail this tap only fetches that, and the visitor has to tap again.
    if (body.thumbnailDownloadStatus != Message::DownloadFailed && QFileInfo::exists(body.thumbnailLocalPath)) {
        // The file itself is checked as well as the status, so a video removed from disk after its
        // download is fetched again instead of opening a missing file.
        if (body.downloadStatus == Message::Downloaded && QFileInfo::exists(path))
            return playVideoAtPath(path);
        return fetchAttachmentThen(model->message, "message.downloadingVideo", "message.videoFail",
                                   &HDMessageViewController::playVideoAtPath);
    }
    ChatHint::show(view(), QStringLiteral("begin downloading thumbnail image, click later"));
    client.downloadThumbnail(model->message, this, [this](const Message &message, const QString &error) {
        if (!error.isNull())
            return ChatHint::show(view(), kitText("message.thumImageFail"));
        _reloadTableViewDataWithMessage(message);
    });
}

void HDMessageViewController::playVideoAtPath(const QString &path)
{
    presentViewController(new MoviePlayerViewController(path), true);
}

void HDMessageViewController::_locationMessageCellSelected(const MessageModelPtr &model)
{
    // The map is pushed, not presented, so without a navigation controller the tap does nothing.
    if (!model || !navigationController())
        return;
    const Message::Body &body = model->message.body;
    navigationController()->pushViewController(
        HDLocationViewController::initWithLocation({body.latitude, body.longitude}), true);
}

void HDMessageViewController::_fileMessageCellSelected(const MessageModelPtr &) {}

void HDMessageViewController::_formMessageCellSelected(const MessageModelPtr &model)
{
    if (!model)
        return;
    // The form's address lies at msgtype, html, url in the extension. If a step is missing, the
    // lookup yields an empty string instead of failing.
    const QJsonObject html = model->message.ext.value(QStringLiteral("msgtype")).toObject()
                                 .value(QStringLiteral("html")).toObject();
    auto *form = new HFormWebViewController;
    form->setUrl(html.value(QStringLiteral("url")).toString());
    presentViewController(form, true);
}

void HDMessageViewController::_downloadMessageAttachments(const Message &message)
{
    const Message::Body &body = message.body;
    // Images and videos are judged by their thumbnail and voices by the attachment itself. Other
    // kinds, and messages already fetched or being fetched, leave at the return below.
    const bool image = body.kind == Message::Image && isFailedOrPending(body.thumbnailDownloadStatus);
    const bool video = body.kind == Message::Video && isFailedOrPending(body.thumbnailDownloadStatus);
    const bool voice = body.kind == Message::Voice && isFailedOrPending(body.downloadStatus);
    if (!image && !video && !voice)
        return;
    // Paging calls in from the message queue; the client is asked on the main thread.
    dispatch::mainAsync(QPointer<QObject>(this), [this, message, video, voice] {
        // The message is captured by value in the enclosing block because the caller's reference
        // may be gone by the time it runs. The voice flag only picks which failure hint is shown.
        const auto refreshed = [this, voice](const Message &outcome, const QString &error) {
            if (!error.isNull())
                return ChatHint::show(view(), kitText(voice ? "message.voiceFail" : "message.thumImageFail"));
            _reloadTableViewDataWithMessage(outcome);
        };
        CustomerServiceClient &client = CustomerServiceClient::shared();
        // A video gets just its thumbnail here, and its file waits for a tap in
        // _videoMessageCellSelected. Images and voices have the attachment fetched at once.
        if (video)
            client.downloadThumbnail(message, this, refreshed);
        else
            client.downloadAttachment(message, this, refreshed);
    });
}

void HDMessageViewController::_stopAudioPlayingWithChangeCategory(bool)
{
    DeviceManager &device = DeviceManager::shared();
    device.stopPlaying();
    device.disableProximitySensor();
    // The read manager hands back the voice it stopped, or null when none was playing, and then no
    // row needs redrawing.
    const MessageModelPtr stopped = MessageReadManager::shared().stopMessageAudioModel();
    if (!stopped)
        return;
    // Only a row on screen shows it: the others are drawn afresh when they come.
    dispatch::mainAsync(QPointer<QObject>(this), [this, id = stopped->message.messageId] {
        // The row is found by message id when the block runs, not by an index taken earlier, since
        // rows may have moved by then. The search ends at the first match.
        for (TableViewCell *cell : tableView()->visibleCells()) {
            auto *row = qobject_cast<MessageCell *>(cell);
            const std::optional<IndexPath> at = tableView()->indexPathForCell(cell);
            if (row && row->model() && row->model()->message.messageId == id && at)
                return tableView()->reloadRows({*at});
        }
    });
}

void HDMessageViewController::handleLongPress(const QPointF &tablePoint)
{
    TableView *table = tableView();
    if (!table || dataArray().isEmpty())
        return;
    // The point is measured from the visible top of the table, so the scroll offset is added to
    // reach the content: a press at 100 with the table scrolled by 900 looks for the row at 1000.
    const std::optional<IndexPath> row = table->indexPathForRow(tablePoint + table->contentOffset());
    if (!row || row->row >= dataArray().size())
        return;
    // The list also holds entries that are not messages; get_if gives null for those, and they get
    // no menu.
    const MessageModelPtr *model = std::get_if<MessageModelPtr>(&dataArray().at(row->row));
    auto *cell = qobject_cast<MessageCell *>(table->cellForRow(*row));
    if (!model || !*model || !cell)
        return;
    cell->setFocus(Qt::OtherFocusReason);
    // The id is kept instead of the row, so copy and delete still find the right message if the
    // list changes while the menu is open. It must be set before the menu shows.
    m_menuMessageId = (*model)->message.messageId;
    showMenuViewController(cell->bubbleView(), *row, (*model)->bodyType);
}

void HDMessageViewController::showMenuViewController(View *showInView, const IndexPath &, int messageType)
{
    if (!m_menuController)
        m_menuController = &EditMenu::shared();
    // The two entries are built once and reused. The menu they are given to is shared and can
    // outlive this screen, so they hold it weakly and do nothing once it is gone.
    const QPointer<HDMessageViewController> screen(this);
    if (!m_deleteMenuItem)
        m_deleteMenuItem = EditMenu::Item{kitText("delete"), [screen] {
                                              if (screen)
                                                  screen->deleteMenuAction();
                                          }};
    if (!m_copyMenuItem)
        m_copyMenuItem = EditMenu::Item{kitText("copy"), [screen] {
                                            if (screen)
                                                screen->copyMenuAction();
                                        }};
    // Copy is offered for text alone, because copyMenuAction puts the model's text on the
    // pasteboard; a picture or a voice gets only the delete entry.
    if (messageType == Message::Text)
        m_menuController->setMenuItems({*m_copyMenuItem, *m_deleteMenuItem});
    else
        m_menuController->setMenuItems({*m_deleteMenuItem});
    // A view's frame is given in its superview's coordinates, so the superview is passed along
    // with it. Entries and target are set before the menu is made visible.
    m_menuController->setTargetRect(showInView->frame(), showInView->superview());
    m_menuController->setMenuVisible(true, true);
}
