/*
 * Runs the conversation: signs in, receives and sends messages, and keeps a member's history in
 * step with the list on screen. Incoming messages and sends that reach the list both end in
 * append(), which extends the message list, the row list and, with a store, the archived list.
 * These share one index, so they must grow and change together. Loaded history is put in front of
 * whatever arrived meanwhile, and a send's result finds its message by serial, since indexes can
 * shift. Guests have no store, and a null m_store is what turns saving off.
 */
#include "customer_service/KeFuViewController.h"

#include "Common/AppSettings.h"
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/UserManager.h"
#include "Common/XMPPManager.h"
#include "ui/EmojiTextMeasurer.h"
#include "ui/InputVerdicts.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Strings.h"
#include "platform/views/Keyboard.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/TableView.h"
#include "platform/views/TextView.h"
#include "ui/CustomAlertView.h"

#include <QJsonValue>

namespace {

// loginResult() compares against this exact text; any other result counts as a failed sign-in.
const QString signedInText = QStringLiteral("连接成功");
const QString reconnectText = QStringLiteral("聊天连接失败，确认是否重新连接");
// Shown when a send finds no agent to write to yet.
const QString noAgentYetText = QStringLiteral("客服尚未接入，请稍候");

void setFloatingButtonAlpha(qreal alpha)
{
    // The button may not exist, in which case there is nothing to fade.
    if (View *floating = AppState::shared()->assistiveTouch)
        floating->setAlpha(alpha);
}

}  // namespace

KeFuViewController::KeFuViewController(QObject *parent) : FatherViewController(parent) {}

KeFuViewController::~KeFuViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    // The list can outlive this controller or go before it, so its raw back pointers are cleared
    // only if it still exists.
    if (m_chatTableView) {
        m_chatTableView->setDataSource(nullptr);
        m_chatTableView->setDelegate(nullptr);
    }
    // Undoes the hiding done in viewDidLoad(); the button stays hidden until the controller is
    // destroyed.
    setFloatingButtonAlpha(1);
}

void KeFuViewController::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setFloatingButtonAlpha(0);
    // List and bar come before sign-in and history, because incoming messages reload the list and
    // sends clear the text view.
    buildNavView();
    addInputChatView();
    xmppManger = XMPPManager::sharedManager();
    loginXmpp();
    // For guests m_store stays null, so append() and markFailed() skip the archive.
    if (!isFromRegistView) {
        m_store = std::make_unique<KeFuConversationStore>(UserManager::sharedUser()->memberid());
        m_store->load(this, [this](KeFuConversationStore::History history) { updataMessageTab(history); });
    }
    xmppManger->setAccept(this, [this](const MessageModel &message) { accepNewMeassge(message); });
    // Needs the text view made by addInputChatView().
    buildFaceBoard();
}

void KeFuViewController::viewDidAppear(bool animated)
{
    FatherViewController::viewDidAppear(animated);
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // The screen can appear more than once; removing first keeps a single keyboard observer.
    center.removeObserver(this, Keyboard::willChangeFrameNotification);
    center.addObserver(this, Keyboard::willChangeFrameNotification, [this](const QVariant &userInfo) {
        // Keyboard changes caused by another field must not move this bar.
        if (m_textView->isFirstResponder())
            keybordNotiChageFrame(userInfo, userInfo.toMap().value(Keyboard::frameEndKey).toRectF());
    });
}

void KeFuViewController::viewWillDisappear(bool animated)
{
    FatherViewController::viewWillDisappear(animated);
    // Null until viewDidLoad() has run.
    if (xmppManger)
        xmppManger->disconnect();
}

void KeFuViewController::leftMenuBtnClick()
{
    if (isFromRegistView && !isFromHomePage)
        dismissViewController(true);
    else if (navigationController())
        navigationController()->popViewController(true);
}

// Guests sign in as the shared guest account; members by how they signed
// in, with the room (or "0") and "|kefu" as resource.
void KeFuViewController::loginXmpp()
{
    const auto result = [this](const QString &text) { loginResult(text); };
    if (isFromRegistView) {
        // The guest's name doubles as the resource, and no room is involved.
        const QString guest = AppSettings::value(QStringLiteral("kefuGuestChatUser"));
        xmppManger->loginWithUserName(guest, AppSettings::value(QStringLiteral("kefuGuestChatPassword")), guest, this,
                                        result);
        return;
    }
    // Overwrites the room id with the resource: "42" becomes "42|kefu" and an empty id "0|kefu". A
    // second call would append the suffix again, so reconnecting goes through againConectXmpp()
    // instead.
    m_roomID = QStringLiteral("%1|kefu").arg(m_roomID.isEmpty() ? QStringLiteral("0") : m_roomID);
    UserManager *user = UserManager::sharedUser();
    switch (Strings::integerValue(QJsonValue(user->source_type()))) {
    case 0:
        xmppManger->loginWithUserName(user->user_name(), user->password(), m_roomID, this, result);
        break;
    case 1:
        xmppManger->loginWithUserName(QStringLiteral("wx|%1").arg(user->wxOpen_id()),
                                        AppSettings::value(QStringLiteral("wechatChatPassword")), m_roomID, this, result);
        break;
    default:
        break;
    }
}

void KeFuViewController::againConectXmpp()
{
    // Reports to the same handler as the first sign-in, so another failure asks again.
    xmppManger->againConnectImSucc(this, [this](const QString &text) { loginResult(text); });
}

void KeFuViewController::loginResult(const QString &result)
{
    if (result == signedInText)
        Common::showLoginXmppSuccView(result);
    else
        askToReconnect();
}

void KeFuViewController::askToReconnect()
{
    // The alert is shared and may outlast this screen, so its callback holds the controller
    // weakly.
    QPointer<KeFuViewController> self(this);
    CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), reconnectText, true,
                                                       [self](const QString &) {
                                                           if (self)
                                                               self->againConectXmpp();
                                                       });
}

void KeFuViewController::accepNewMeassge(const MessageModel &message)
{
    // Replies go to the address taken from the latest incoming message, so a new agent's message
    // redirects every later send. Until one arrives, sendToAgent() refuses.
    m_toWhichKeFu = message.messageTo();
    m_fromWhoNiMing = message.messageCome();
    append({message, false, m_nextSerial++}, bubbleView(message.messageContent(), false, message));
}

// Unlike sendKey(), this tests for blank text before the connection and leaves the blank text in
// place.
void KeFuViewController::sendFaceEmojBtnClick()
{
    const QString text = m_textView->text();
    if (InputVerdicts::isBlank(text)) {
        Common::showNoNetWorkView(InputVerdict::blankToast());
        return;
    }
    if (!xmppManger->isConnectIM()) {
        putInputAway();
        askToReconnect();
        return;
    }
    // sendToAgent() runs for everyone. A guest's row is added later by the report callback, so
    // only members add it here; doing both would show it twice.
    if (sendToAgent(text, isFromRegistView) && !isFromRegistView)
        sendMess(text);
}

void KeFuViewController::sendKey()
{
    // The text stays in the field, so it can be sent after reconnecting.
    if (!xmppManger->isConnectIM()) {
        putInputAway();
        askToReconnect();
        return;
    }
    const QString text = m_textView->text();
    if (InputVerdicts::isBlank(text)) {
        m_textView->setText(QString());
        Common::showNoNetWorkView(InputVerdict::blankToast());
        return;
    }
    // Guests too see the message at once on this path, and a failure is marked afterwards.
    if (sendToAgent(text, false))
        sendMess(text);
}

// The guest's send button shows the message once the transport has
// reported on it; every other send shows it at once. A message the
// transport did not send is marked on its row and in the store.
bool KeFuViewController::sendToAgent(const QString &text, bool showWhenReported)
{
    if (m_toWhichKeFu.isEmpty()) {
        Common::showNoNetWorkView(noAgentYetText);
        return false;
    }
    // This is the serial the next append() will hand out. If it is 7, the caller's sendMess()
    // stores the message as 7 and moves the counter to 8. No other append() may come between, or a
    // failure would mark the wrong row.
    const quint64 serial = m_nextSerial;
    const auto reported = [this, text, serial, showWhenReported](const QString &, bool sent) {
        if (showWhenReported)
            sendMess(text, !sent);
        else if (!sent)
            markFailed(serial);
    };
    // Guest sends also carry the second address kept from the last incoming message.
    if (isFromRegistView)
        xmppManger->sendNiMingMessageWithJID(m_toWhichKeFu, m_fromWhoNiMing, text, this, reported);
    else
        xmppManger->sendMessageWithJID(m_toWhichKeFu, text, this, reported);
    return true;
}

void KeFuViewController::sendMess(const QString &text, bool failed)
{
    UserManager *user = UserManager::sharedUser();
    // An own message is built as a MessageModel as well, so it shares layout and archiving with
    // received ones. The time is cut from milliseconds to the seconds timeText() expects.
    const QVariantMap dic{
        {QStringLiteral("type"), QStringLiteral("message")},
        {QStringLiteral("imageName"), isFromRegistView ? QStringLiteral("img_touxiang_moren") : user->userlogo()},
        {QStringLiteral("desc"), text},
        {QStringLiteral("time"), QString::number(Clock::nowMs() / 1000)},
        {QStringLiteral("person"), true},
        {QStringLiteral("messagedirect"), QStringLiteral("1")},
        {QStringLiteral("name"), isFromRegistView ? QStringLiteral("测试") : user->nick_name()},
    };
    const MessageModel model = MessageModel::initWithModel(dic);
    KeFuRow row = bubbleView(text, true, model);
    // The layout leaves the flag false, so it is set before the row is copied into the list.
    row.failed = failed;
    append({model, failed, m_nextSerial++}, row);
    m_textView->setText(QString());
}

void KeFuViewController::append(const KeFuMessage &message, const KeFuRow &row)
{
    m_messageModelArry.append(message);
    if (m_store) {
        // Extended even while the history is still loading; only the write is held back.
        messageModelArryData.append(KeFuConversationStore::archive(message));
        storeConversation();
    }
    m_arrModelData.append(row);
    m_chatTableView->reloadData();
    scrollToLastRow(true);
}

void KeFuViewController::markFailed(quint64 serial)
{
    // Searches from the end, where a recent send is found soonest. The serial is needed because
    // loading 20 stored messages moves index 0 to 20.
    for (qsizetype i = m_messageModelArry.size() - 1; i >= 0; --i) {
        if (m_messageModelArry[i].serial != serial)
            continue;
        m_messageModelArry[i].failed = true;
        m_arrModelData[i].failed = true;
        if (m_store) {
            // The archived copy is rebuilt from the changed message, so the mark is stored with
            // it.
            messageModelArryData[i] = KeFuConversationStore::archive(m_messageModelArry[i]);
            storeConversation();
        }
        // The mark does not change the row's height, so reloading this one row is enough.
        m_chatTableView->reloadRows({IndexPath{0, int(i)}});
        return;
    }
}

// Writes wait for the history, so that they never replace it.
void KeFuViewController::storeConversation()
{
    if (m_historyRead)
        m_store->write(messageModelArryData);
}

void KeFuViewController::updataMessageTab(const KeFuConversationStore::History &history)
{
    // Must be set before any storeConversation() call below, which does nothing until then.
    m_historyRead = true;
    if (history.messages.isEmpty()) {
        // Messages that came during loading were held back from the store and are written now.
        if (!messageModelArryData.isEmpty())
            storeConversation();
        return;
    }
    // Taken before the lists are joined, since afterwards the archived list would no longer show
    // whether anything arrived.
    const bool arrivedMeanwhile = !messageModelArryData.isEmpty();
    QList<KeFuMessage> messages;
    QList<KeFuRow> rows;
    messages.reserve(history.messages.size() + m_messageModelArry.size());
    rows.reserve(messages.capacity());
    for (const KeFuMessage &stored : history.messages) {
        KeFuMessage message = stored;
        // Loaded messages get fresh serials from the same counter, so none collides with a message
        // already shown. Serials identify messages and do not give their order.
        message.serial = m_nextSerial++;
        KeFuRow row = bubbleView(message.model.messageContent(), message.model.person(), message.model);
        row.failed = message.failed;
        messages.append(message);
        rows.append(row);
    }
    // All three lists are joined in the same order, older first. history.items must match
    // history.messages entry for entry, because markFailed() uses one index for both.
    m_messageModelArry = messages + m_messageModelArry;
    messageModelArryData = history.items + messageModelArryData;
    m_arrModelData = rows + m_arrModelData;
    if (arrivedMeanwhile)
        storeConversation();
    m_chatTableView->reloadData();
    scrollToLastRow(false);
}

KeFuRow KeFuViewController::bubbleView(const QString &text, bool from, const MessageModel &withMsg) const
{
    // One measurer serves all rows. Text and side come from the arguments; the message supplies
    // only time, face and name.
    static const EmojiTextMeasurer measurer;
    return KeFuRows::bubbleRow(text, from, withMsg, measurer, Screen::width());
}
