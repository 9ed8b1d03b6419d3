// The service chat's set-up and life cycle: its views, the welcome, the
// pages of history, the back navigation and the app-wide flags.
#include "customer_service/HDMessageViewController.h"

#include "Common/AppSettings.h"
#include "Common/AppState.h"
#include "customer_service/CustomButton.h"
#include "customer_service/HDBaseMessageCell.h"
#include "customer_service/HDChatBarMoreView.h"
#include "customer_service/KeFuEntry.h"
#include "customer_service/SuspensionAssistiveTouch.h"
#include "platform/chatkit/DeviceManager.h"
#include "platform/chatkit/MessageCellAppearance.h"
#include "platform/core/Dispatch.h"
#include "platform/core/NotificationCenter.h"
#include "platform/media/ImagePickerController.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/HttpSession.h"
#include "platform/views/ApplicationLifecycle.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/LongPressGesture.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/TapGesture.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>

namespace {

// The strip under the toolbar on the tall screen.
constexpr qreal kTallBottomStrip = 30;
constexpr int kWelcomeTimeoutMs = 10000;
constexpr int kWelcomeReloadMs = 400;
const QString kWelcomeSender = QStringLiteral("在线客服");

qreal bottomStrip() { return Screen::isTallScreen() ? kTallBottomStrip : 0; }

// The floating service button's own button, when the button exists.
Button *floatingTouchButton()
{
    auto *floating = qobject_cast<SuspensionAssistiveTouch *>(AppState::shared()->assistiveTouch.data());
    return floating ? floating->touchButton() : nullptr;
}

// Does nothing when no floating view exists. The chat sets 0 while it is open, and the destructor
// puts it back to 1.
void setFloatingButtonAlpha(qreal alpha)
{
    if (View *floating = AppState::shared()->assistiveTouch)
        floating->setAlpha(alpha);
}

// The vendor's quoted JSON: the inner object arrives as a text with &quot; for its quotes.
QString unquotedWelcome(QString text)
{
    // The quotes are restored first, then the ones around the inner object are dropped. A
    // greetingText of "{&quot;ext&quot;:{}}" becomes "{"ext":{}}" and, once the quote before its
    // first brace and the one after its last are gone, {"ext":{}}, which parses as a nested
    // object.
    return text.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("\"{"), QStringLiteral("{"))
        .replace(QStringLiteral("}\""), QStringLiteral("}"));
}

}  // namespace

// The loader holds its own copy of the conversation id and does not capture the screen, so
// fetching a page reads none of the screen's members. The list reports its changes to this object
// through the private Observer base, which the cast selects.
HDMessageViewController::HDMessageViewController(const QString &conversationChatter, QObject *parent)
    : HDRefreshTableViewController(parent),
      m_converID(conversationChatter),
      m_list(std::make_unique<ServiceChatList>(
          [conversation = conversationChatter](const QString &beforeId, int count, QString *error) {
              return CustomerServiceClient::shared().loadMessages(conversation, beforeId, count, error);
          },
          static_cast<ServiceChatList::Observer *>(this)))
{
    // Done at construction, so the conversation counts as read even before the view loads.
    CustomerServiceClient::shared().markAllMessagesAsRead(m_converID);
}

// Takes back what the screen set outside itself: the proximity sensor, the notification observers,
// the chat delegate, the floating button's visibility and the app-wide chat flags. These outlive
// the screen, so whatever viewDidLoad or viewWillAppear newly registers needs its counterpart
// here.
HDMessageViewController::~HDMessageViewController()
{
    DeviceManager::shared().disableProximitySensor();
    NotificationCenter::defaultCenter().removeObserver(this);
    CustomerServiceClient::shared().removeChatManagerDelegate(this);
    setFloatingButtonAlpha(1);
    AppState::shared()->isInKeFuVC = false;
    AppState::shared()->isHaveKeFuMessage = false;
    _stopAudioPlayingWithChangeCategory(true);
    // Another screen may have become the delegate in the meantime; only this screen's own
    // registration is cleared.
    if (DeviceManager::shared().delegate() == this)
        DeviceManager::shared().setDelegate(nullptr);
    // The picker is held by a QPointer, which turns null when the picker is destroyed, so only one
    // that still exists is dismissed.
    if (m_imagePicker)
        m_imagePicker->dismissViewController(false);
}

HDMessageViewController *HDMessageViewController::initWithConversationChatter(const QString &chatter)
{
    return chatter.isEmpty() ? nullptr : new HDMessageViewController(chatter);
}

void HDMessageViewController::viewDidLoad()
{
    HDRefreshTableViewController::viewDidLoad();
    setNavTitleImg(QStringLiteral("kefu-zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));

    // The floating service button is hidden while its own chat is open, and the flags tell the
    // rest of the app that the chat is showing and no service message is waiting.
    setFloatingButtonAlpha(0);
    AppState::shared()->isInKeFuVC = true;
    AppState::shared()->isHaveKeFuMessage = false;
    if (Button *touchButton = floatingTouchButton()) {
        const QImage plain = Images::named(QStringLiteral("img_touzhu_gn_button_kefuxf"));
        // All three states get the same plain picture, so the button looks alike however it is
        // touched when it shows again.
        for (Button::State state : {Button::State::Normal, Button::State::Disabled, Button::State::Highlighted})
            touchButton->setBackgroundImage(plain, state);
    }
    setTitle(m_converID);
    setShowRefreshHeader(true);
    if (m_scrollToBottomWhenAppear)
        _scrollViewToBottom(false);
    m_scrollToBottomWhenAppear = true;

    view()->setBackgroundColor(Color::rgb(235, 235, 235));
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);

    auto *moreView = new HDChatBarMoreView;
    moreView->setBackgroundColor(Color::rgb(240, 242, 247));
    const qreal width = view()->bounds().width();
    const qreal toolbarTop = view()->bounds().height() - ChatToolbar::defaultHeight - bottomStrip();
    // setChatToolbar also shortens the table to end above the toolbar, so the toolbar's frame must
    // be final when it is passed in.
    setChatToolbar(new ChatToolbar(QRectF(0, toolbarTop, width, ChatToolbar::defaultHeight), moreView));
    if (Screen::isTallScreen()) {
        // Fills the 30 points that bottomStrip() keeps free under the toolbar. It lies at the back
        // so that it covers none of the other views.
        m_iponexBottomView = new View(QRectF(0, Screen::height() - kTallBottomStrip, Screen::width(), kTallBottomStrip));
        m_iponexBottomView->setBackgroundColor(Qt::white);
        view()->addSubview(m_iponexBottomView);
        view()->sendSubviewToBack(m_iponexBottomView);
    }

    m_tapRecognizer = new TapGesture([this](GestureRecognizer &recognizer) { keyBoardHidden(recognizer); });
    m_tapRecognizer->setShouldReceiveTouch(
        [](GestureRecognizer &, View &touched) { return gestureRecognizerShouldReceiveTouch(touched); });
    // Alongside the table's own row tap (a long press still wins), leaving
    // the tapped bubble its touch.
    m_tapRecognizer->setShouldRecognizeSimultaneously([this](GestureRecognizer &, GestureRecognizer &other) {
        return other.view() == tableView() && qobject_cast<TapGesture *>(&other);
    });
    m_tapRecognizer->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(m_tapRecognizer);
    // A long press reports several states; acting on Began alone opens one menu for each press.
    // The point is taken in the table's coordinates because handleLongPress expects them.
    m_lpgr = new LongPressGesture([this](GestureRecognizer &recognizer) {
        if (recognizer.state() == GestureRecognizer::State::Began)
            handleLongPress(recognizer.locationInView(tableView()));
    });
    m_lpgr->setMinimumPressDuration(0.5);
    tableView()->addGestureRecognizer(m_lpgr);

    DeviceManager::shared().setDelegate(this);
    setLeftBarBtnItem();
    // Both observers are registered under this object, so a single removeObserver(this) drops them
    // together. Their callbacks use the screen and must not outlast it.
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, ApplicationLifecycle::didBecomeActiveNotification,
                       [this](const QVariant &) { didBecomeActive(); });
    center.addObserver(this, ApplicationLifecycle::didEnterBackgroundNotification,
                       [this](const QVariant &) { appDidEnterBackground(); });

    // The look is shared by the kit's cells, not owned by this screen. It is set before the first
    // page is requested, so that the rows are built with these bubbles and avatars.
    MessageCellAppearance &look = MessageCellAppearance::shared();
    look.sendBubbleBackground = Images::stretchable(QStringLiteral("chat_sender_bg.@2x.png"), 5, 35);
    look.receiveBubbleBackground = Images::stretchable(QStringLiteral("chat_receiver_bg"), 35, 35);
    look.sendVoiceFrames = {QStringLiteral("chat_sender_audio_playing_full"), QStringLiteral("chat_sender_audio_playing_000"),
                            QStringLiteral("chat_sender_audio_playing_001"), QStringLiteral("chat_sender_audio_playing_002"),
                            QStringLiteral("chat_sender_audio_playing_003")};
    look.receiveVoiceFrames = {QStringLiteral("chat_receiver_audio_playing_full"),
                               QStringLiteral("chat_receiver_audio_playing000"),
                               QStringLiteral("chat_receiver_audio_playing001"),
                               QStringLiteral("chat_receiver_audio_playing002"),
                               QStringLiteral("chat_receiver_audio_playing003")};
    look.avatarSize = 40;
    // Half of the avatar's size, which makes the picture a circle.
    look.avatarCornerRadius = 20;

    // Loads the newest page by the same path as a pull on the header; its rows arrive through
    // pageInserted. The welcome is asked for separately and becomes a row of its own.
    tableViewDidTriggerHeaderRefresh();
    robotWelcome();
}

void HDMessageViewController::viewWillAppear(bool animated)
{
    HDRefreshTableViewController::viewWillAppear(animated);
    // Paired with the removal in viewWillDisappear, so the client reports to this screen only
    // between the two. The reload then draws the rows from the list's present state.
    CustomerServiceClient::shared().addChatManagerDelegate(this);
    tableView()->reloadData();
}

void HDMessageViewController::viewWillDisappear(bool animated)
{
    HDRefreshTableViewController::viewWillDisappear(animated);
    CustomerServiceClient::shared().removeChatManagerDelegate(this);
    backItemDidClicked();
    AppState::shared()->isHaveKeFuMessage = false;
}

void HDMessageViewController::leftMenuBtnClick()
{
    if (navigationController())
        navigationController()->popViewController(true);
}

// A view 700 high with a toolbar of 50, a contentTop of 64 and no bottom strip leaves 586 for the
// table; the tall screen's strip takes off 30 more.
qreal HDMessageViewController::tableHeightAbove(qreal toolbarHeight)
{
    return view()->bounds().height() - toolbarHeight - contentTop() - bottomStrip();
}

// Replaces the toolbar and gives the table the height that remains; null removes the toolbar and
// lets the table reach down to the bottom strip. The waiting label is made anew for each toolbar,
// as it is a subview of the toolbar and goes with it.
void HDMessageViewController::setChatToolbar(View *toolbar)
{
    if (m_chatToolbar)
        m_chatToolbar->removeFromSuperview();
    m_chatToolbar = toolbar;
    if (toolbar) {
        view()->addSubview(toolbar);
        m_visitorWaitCountLabel = new Label;
        // A top of -20 with a height of 20 puts the label right above the toolbar, over the
        // table's lower edge, and it moves along with the toolbar.
        m_visitorWaitCountLabel->setFrame(QRectF(0, -20, Screen::width(), 20));
        m_visitorWaitCountLabel->setBackgroundColor(QColor(0, 0, 0, 128));
        m_visitorWaitCountLabel->setFont(Font::system(12));
        m_visitorWaitCountLabel->setTextColor(Qt::white);
        m_visitorWaitCountLabel->setHidden(true);
        toolbar->addSubview(m_visitorWaitCountLabel);
    }
    // Only the height changes; the table keeps its position and width.
    QRectF frame = tableView()->frame();
    frame.setHeight(tableHeightAbove(toolbar ? toolbar->frame().height() : 0));
    tableView()->setFrame(frame);
    // A plain View is accepted as a toolbar too, but only a ChatToolbar has this screen as its
    // delegate and supplies the more panel.
    if (auto *chatToolbar = qobject_cast<ChatToolbar *>(toolbar)) {
        chatToolbar->delegate = this;
        m_chatBarMoreView = qobject_cast<HDChatBarMoreView *>(chatToolbar->moreView());
    }
}

// Content 900 high in a table of 500 gets the offset 400, which puts the last row at the lower
// edge. Content that fits is left alone, as the difference would be zero or negative.
void HDMessageViewController::_scrollViewToBottom(bool animated)
{
    TableView *table = tableView();
    const qreal contentHeight = table->contentSize().height();
    const qreal frameHeight = table->frame().height();
    if (contentHeight > frameHeight)
        table->setContentOffset(QPointF(0, contentHeight - frameHeight), animated);
}

bool HDMessageViewController::gestureRecognizerShouldReceiveTouch(const View &touched)
{
    constexpr int articleRowTag = 1990;
    constexpr int formBubbleTag = 1991;
    if (touched.tag() == formBubbleTag)
        return false;
    // The tag 1990 counts only on a view directly inside a table cell; the same tag elsewhere
    // still lets the background tap through. The tag 1991 above is refused wherever it occurs.
    return !(touched.tag() == articleRowTag && qobject_cast<const TableViewCell *>(touched.superview()));
}

void HDMessageViewController::keyBoardHidden(GestureRecognizer &recognizer)
{
    // The recognizer may call for other states as well; the keyboard closes only when the tap has
    // ended.
    if (recognizer.state() != GestureRecognizer::State::Ended)
        return;
    if (auto *toolbar = qobject_cast<ChatToolbar *>(m_chatToolbar.data()))
        toolbar->endEditing();
}

void HDMessageViewController::setLeftBarBtnItem()
{
    auto *back = new CustomButton(QRectF(0, 0, 60, 29));
    back->setImage(Images::named(QStringLiteral("Shape")));
    back->setTitle(QStringLiteral("返回"));
    back->setFont(Font::system(18));
    back->setTitleColor(Color::white());
    back->setTitleColor(Color::rgb(184, 22, 22), Button::State::Highlighted);
    back->setImageRect(QRectF(10, 6.5, 16, 16));
    back->setTitleRect(QRectF(28, 0, 60, 29));
    back->setAction([this] { backItemClicked(); });
    // The app's system bar is hidden: the navigation view, brought to the
    // front on each appearance, covers this button.
    view()->addSubview(back);
}

// Detaches the screen from the sensor, the notifications and the chat client, but does not leave
// it; popping is the part of leftMenuBtnClick. The destructor repeats these removals.
void HDMessageViewController::backItemClicked()
{
    DeviceManager::shared().disableProximitySensor();
    NotificationCenter::defaultCenter().removeObserver(this);
    CustomerServiceClient::shared().removeChatManagerDelegate(this);
    backItemDidClicked();
}

// Voice playback does not go on once the app is in the background.
void HDMessageViewController::appDidEnterBackground() { _stopAudioPlayingWithChangeCategory(true); }

QString HDMessageViewController::welcomeAddress(const QString &userName, const QString &token)
{
    // The app key: the organisation number, "#", the app's name ending in the tenant number.
    const QString appKey = AppSettings::value(QStringLiteral("customerServiceAppKey"));
    // A key of "1122#shop4567" gives the organisation 1122 and, from the digits that end the
    // second part, the tenant 4567, so the app name sent is kefuchannelapp4567. With no digits at
    // the end the tenant is empty.
    const QString orgName = appKey.section(QLatin1Char('#'), 0, 0);
    static const QRegularExpression trailingDigits(QStringLiteral("(\\d+)$"));
    const QString tenant = trailingDigits.match(appKey.section(QLatin1Char('#'), 1)).captured(1);
    const QList<QPair<QString, QString>> query{{QStringLiteral("tenantId"), tenant},
                                               {QStringLiteral("orgName"), orgName},
                                               {QStringLiteral("appName"), QStringLiteral("kefuchannelapp") + tenant},
                                               {QStringLiteral("userName"), userName},
                                               {QStringLiteral("token"), token}};
    QStringList pairs;
    // Only the values are encoded: an "&" or "=" inside a token would otherwise be read as the
    // start of another pair. The keys are plain letters and need no encoding.
    for (const auto &[key, value] : query)
        pairs.append(key + QLatin1Char('=') + FormEncoding::encodedText(value));
    return AppSettings::value(QStringLiteral("customerServiceApiBase")) + QStringLiteral("/v1/tenantapi/welcome?") +
           pairs.join(QLatin1Char('&'));
}

QJsonObject HDMessageViewController::welcomeExt(const QString &body)
{
    const std::optional<QJsonObject> welcome = dictionaryWithJsonString(unquotedWelcome(body));
    if (!welcome)
        return {};
    // Qt returns an undefined value for a missing key and an empty object for a value of another
    // type, so the chain needs no checks in between and ends in an empty object.
    return welcome->value(QStringLiteral("greetingText")).toObject().value(QStringLiteral("ext")).toObject();
}

std::optional<QJsonObject> HDMessageViewController::dictionaryWithJsonString(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    // Valid JSON whose top level is an array is refused too, as callers need an object. An empty
    // result means failure, while "{}" gives an object without entries.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qInfo().noquote() << QStringLiteral("json解析失败：%1").arg(error.errorString());
        return std::nullopt;
    }
    return document.object();
}

void HDMessageViewController::robotWelcome()
{
    // The request carries the desk's token: a kept log-in has it once it has signed in again.
    CustomerServiceClient::shared().whenSignedIn(this, [this] { askForWelcome(); });
}

// Runs from the whenSignedIn callback, so the user name and token are read when the request is
// made and not when the screen opened.
void HDMessageViewController::askForWelcome()
{
    CustomerServiceClient &client = CustomerServiceClient::shared();
    HttpRequestOptions options;
    options.timeoutMs = kWelcomeTimeoutMs;
    options.ignoreLocalCache = true;
    HttpSession::getText(
        welcomeAddress(client.currentUsername(), client.accessToken()), options, this,
        [this](const QString &body) {
            // An empty answer adds no row.
            if (body.isEmpty())
                return;
            // The welcome is made into a received message on the device, with the raw body as its
            // text and the parsed extension beside it. If the body does not parse, the extension
            // is empty and the row is still added.
            addMessageToDataSource(CustomerServiceClient::localReceivedMessage(body, kWelcomeSender,
                                                                               KeFuEntry::serviceAccount,
                                                                               welcomeExt(body)));
            // addMessageToDataSource brings the row in through the list, whose changes are worked
            // out on its queue; the reload 400 ms later redraws the table from the rows it has by
            // then.
            dispatch::mainAfter(kWelcomeReloadMs, this, [this] { tableView()->reloadData(); });
        },
        {});
}

// The header is closed at once and does not wait for the page, which is merged on the list's queue
// and reaches the table through pageInserted.
void HDMessageViewController::tableViewDidTriggerHeaderRefresh()
{
    m_list->loadOlderPage(int(m_messageCountOfPage));
    tableViewDidFinishTriggerHeader(true, true);
}

void HDMessageViewController::pageInserted(const QList<Message> &page, int count, bool firstRowRemoved)
{
    // The table has not taken the change yet: its sizes are those of the rows before.
    TableView *table = tableView();
    // Rows already on screen stay where they are, unless all of them fitted:
    // then the end of the list shows.
    const bool fitted = table->contentSize().height() <= table->frame().height();
    // Has to be read before insertRows, since the scroll correction below needs the growth in
    // height.
    const qreal heightBefore = table->contentSize().height();
    // A first row that went for the page's own copy of it is the page's last row now.
    const int added = firstRowRemoved ? count - 1 : count;
    QList<IndexPath> inserted;
    for (int row = 0; row < added; ++row)
        inserted.append(IndexPath{0, row});
    table->insertRows(inserted);
    if (firstRowRemoved)
        table->reloadRows({IndexPath{0, added}});
    // Tested with the sizes from before the insertion; by now the content may have outgrown the
    // table.
    if (fitted) {
        _scrollViewToBottom(false);
    } else {
        const QPointF offset = table->contentOffset();
        // Moves the offset by as much as the content grew: from 800 to 1300 high, an offset of 0
        // becomes 500, and the same rows stay in view. Taking the difference of the heights also
        // covers a reloaded row whose height changed.
        table->setContentOffset(QPointF(offset.x(), offset.y() + table->contentSize().height() - heightBefore));
    }
    // Comes after the table has taken the rows, so a download that reports back finds its
    // message's row in place.
    for (const Message &message : page)
        _downloadMessageAttachments(message);
}
