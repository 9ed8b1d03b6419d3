/*
 * Runs the app's chat over one XMPP stream: log-in, room and one-to-one sends, incoming messages,
 * the roster and friend requests. A log-in composes the full address, opens a stream and starts
 * the connect timer; the stream's signals then settle the result, and a successful sign-in goes
 * online and asks for the roster. An outgoing message waits in m_sends until the stream says
 * whether it was written. An incoming message has its sender checked before it is receipted,
 * archived and handed to a receiver. m_stream is the current stream; those it replaced stay
 * children of m_context until they have ended.
 */
#include "Common/XMPPManager.h"

#include "Common/AppHooks.h"
#include "Common/AppSettings.h"
#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/chat/ChatAddress.h"
#include "platform/chat/XmppStream.h"
#include "platform/core/AppDataFolder.h"
#include "platform/core/Clock.h"
#include "platform/core/Strings.h"

#include <QCoreApplication>
#include <QUuid>

#include <utility>

namespace {

const QString signedInText = QStringLiteral("连接成功");
const QString timedOutText = QStringLiteral("连接超时");
const QString cannotStartText = QStringLiteral("连接错误");
const QString refusedText = QStringLiteral("登录失败");

const QString receiptsNs = QStringLiteral("urn:xmpp:receipts");
const QString rosterNs = QStringLiteral("jabber:iq:roster");

constexpr int defaultConnectTimeoutMs = 30000;
// The messages kept of each one-to-one conversation: the rows the room's list
// keeps. The service chat shows its own store; nothing reads back more.
constexpr qsizetype archivedPerConversation = 1000;

// The id of a message is its key in m_sends, so it has to be unique: a repeated one would replace
// the entry, and with it the callback, of a send still pending.
QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// An empty argument leaves its attribute out. Without a type the element is XMPP's plain
// "available" presence, which is how goOnline uses it.
XmlElement presence(const QString &type = {}, const QString &to = {})
{
    XmlElement element(QStringLiteral("presence"));
    if (!to.isEmpty())
        element.setAttribute(QStringLiteral("to"), to);
    if (!type.isEmpty())
        element.setAttribute(QStringLiteral("type"), type);
    return element;
}

XmlElement body(const QString &text) { return XmlElement(QStringLiteral("body")).addText(text); }

// The kinds of room message that only the server writes: the marquee and the system notice.
bool isServersOwnType(const QString &messagetype)
{
    return messagetype == QLatin1String("9") || messagetype == QLatin1String("10");
}

// Addresses are cut to their user part here, so the model no longer says which host a message came
// from. Checks on the sender have to read the stanza itself.
MessageModel modelOf(const XmlElement &message, const QString &text)
{
    MessageModel model;
    model.setMessageFace(MessageModel::pictureAddress(message.attribute(QStringLiteral("picurl"))));
    model.setMessageFrom(message.attribute(QStringLiteral("nickname")));
    // The stanza's "from" goes into messageTo and its "to" into messageCome; messageFrom holds the
    // nickname.
    model.setMessageTo(ChatAddress::userPart(message.attribute(QStringLiteral("from"))));
    model.setMessageCome(ChatAddress::userPart(message.attribute(QStringLiteral("to"))));
    model.setMessageContent(text);
    model.setMessageDate(message.attribute(QStringLiteral("sendtime")));
    model.setMessageType(message.attribute(QStringLiteral("messagetype")));
    model.setRoomID(message.attribute(QStringLiteral("roomid")));
    model.setPerson(false);
    model.setType(message.attribute(QStringLiteral("messagetype")));
    model.setMessagedirect(message.attribute(QStringLiteral("messagedirect")));
    model.setMessageMemberID(message.attribute(QStringLiteral("memberid")));
    model.setMessageUser(message.attribute(QStringLiteral("username")));
    model.setUserGrade(message.attribute(QStringLiteral("usergrade")));
    return model;
}

}  // namespace

XMPPManager *XMPPManager::sharedManager()
{
    // Made once and kept: its streams end when the application object goes.
    static XMPPManager *const instance = [] {
        auto *made = new XMPPManager;
        // The routine runs while the application object is being destroyed, long after this
        // initialiser has returned, so its own call of sharedManager() finds the finished
        // instance.
        qAddPostRoutine([] { sharedManager()->endStreams(); });
        return made;
    }();
    return instance;
}

XMPPManager::XMPPManager()
    : m_roster(AppDataFolder::file(QStringLiteral("chat-roster.sqlite"))),
      m_archive(AppDataFolder::file(QStringLiteral("chat-archive.sqlite")), archivedPerConversation)
{
    m_connectTimeout.setSingleShot(true);
    m_connectTimeout.setInterval(defaultConnectTimeoutMs);
    // The stream is let go before the result is reported: a callback that calls againConnectImSucc
    // at once then finds m_stream null and is not turned away.
    QObject::connect(&m_connectTimeout, &QTimer::timeout, &m_context, [this] {
        closeStream(false);
        report(timedOutText);
    });
}

QString XMPPManager::chatPassword(const QString &password)
{
    return Strings::percentEscape(password, QStringLiteral("\"<>[\\]^`{|}"));
}

// Used for the addresses written into stanzas. The log-in takes its host from GetIPUtil, and room
// addresses take theirs from m_jid, so a change here moves neither of them.
QString XMPPManager::chatDomain() { return QStringLiteral("10.0.0.8"); }

QString XMPPManager::streamBareJID() const { return ChatAddress::bare(m_jid); }

// Room 12 under the log-in user@host/phone gives room12@host. An address that cannot be made comes
// back empty, which send() reports as a failure and isFromTheRoom refuses. The kept result is tied
// to m_jid as well as to the room, since a new log-in may use another host.
QString XMPPManager::roomAddress(const QString &roomID) const
{
    // Every room message asks for its room's address: the last one is kept for its log-in.
    if (roomID != m_lastRoom.roomID || m_jid != m_lastRoom.jid)
        m_lastRoom = {roomID, m_jid,
                      ChatAddress::make(QStringLiteral("room") + roomID, ChatAddress::domainPart(m_jid)).value_or(QString())};
    return m_lastRoom.address;
}

// Cut at the first slash, because a resource may hold slashes of its own: user@host/a/b gives
// "a/b". Before any log-in the result is empty.
QString XMPPManager::streamResource() const
{
    const qsizetype slash = m_jid.indexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : m_jid.mid(slash + 1);
}

void XMPPManager::loginWithUserName(const QString &user, const QString &password, const QString &resouse,
                                    QObject *context, LoginBlock loginSucc)
{
    // Callback and password are stored before connecting: a connection that cannot start reports
    // during the call below, and openStream reads m_password. A former log-in's callback is
    // replaced and hears nothing more.
    m_loginSucc = {context, std::move(loginSucc)};
    m_password = password;
    connectToServerWithUserName(user, resouse);
}

// Called on its own, this connects with the password and the callback of the last
// loginWithUserName.
void XMPPManager::connectToServerWithUserName(const QString &user, const QString &resouse)
{
    // If the new stream could not start, a timer left running from an earlier attempt would later
    // report a time-out on top of the error.
    m_connectTimeout.stop();
    closeStream(true);
    // An address that cannot be made leaves m_jid empty, and againConnectImSucc then refuses too.
    // When just the opening fails, m_jid stays and a reconnect can be tried.
    m_jid = ChatAddress::make(user, GetIPUtil::getImIp(), resouse).value_or(QString());
    if (m_jid.isEmpty() || !openStream(m_jid)) {
        report(cannotStartText);
        return;
    }
    // From here on the running timer also stands for "still connecting"; the closed handler in
    // openStream reads it that way.
    m_connectTimeout.start();
}

// Reuses m_jid and m_password. The callback is replaced before the checks, so that a refusal
// reaches the new caller, and m_stream is tested before openStream, which overwrites the pointer.
void XMPPManager::againConnectImSucc(QObject *context, LoginBlock loginSucc)
{
    m_loginSucc = {context, std::move(loginSucc)};
    if (m_jid.isEmpty() || m_stream || !openStream(m_jid)) {
        report(cannotStartText);
        return;
    }
    m_connectTimeout.start();
}

// A stream that is still connecting counts as not connected.
bool XMPPManager::isConnectIM() const { return m_stream && m_stream->isSignedIn(); }

// No log-in result is reported for this. m_jid and m_password are kept, so againConnectImSucc can
// bring the connection back.
void XMPPManager::disconnect()
{
    m_connectTimeout.stop();
    closeStream(true);
}

// Expects the former stream to have been let go, since m_stream is overwritten. The handlers are
// connected before open() so that no signal raised while opening is missed. As a child of
// m_context, the stream can still be found by endStreams after m_stream has moved on.
bool XMPPManager::openStream(const QString &jid)
{
    auto *stream = new XmppStream(&m_context);
    m_stream = stream;
    QObject::connect(stream, &XmppStream::signedIn, &m_context, [this] {
        m_connectTimeout.stop();
        report(signedInText);
        goOnline();
        // The id is not remembered: receivedIq knows the answer by its roster query and replaces
        // the stored roster with it.
        m_stream->send(XmlElement(QStringLiteral("iq"))
                           .setAttribute(QStringLiteral("type"), QStringLiteral("get"))
                           .setAttribute(QStringLiteral("id"), newId())
                           .addChild(XmlElement(QStringLiteral("query"), rosterNs)));
    });
    // With the timer left running, a refused log-in would be reported a second time as timed out.
    QObject::connect(stream, &XmppStream::signInFailed, &m_context, [this] {
        m_connectTimeout.stop();
        closeStream(false);
        report(refusedText);
    });
    // A stream that closeStream already let go is just deleted here. The end of the current one
    // clears m_stream, but it is reported to the log-in callback only while connecting; a
    // connection lost after sign-in shows in isConnectIM alone.
    QObject::connect(stream, &XmppStream::closed, &m_context, [this, stream] {
        if (m_stream == stream) {
            // Ended while connecting: it could not connect (a host name not found, no server there).
            const bool connecting = m_connectTimeout.isActive();
            m_connectTimeout.stop();
            m_stream = nullptr;
            if (connecting)
                report(cannotStartText);
        }
        // The stream is still emitting this signal, so its deletion is left to the event loop.
        stream->deleteLater();
    });
    QObject::connect(stream, &XmppStream::received, &m_context, [this](const XmlElement &stanza) { received(stanza); });
    QObject::connect(stream, &XmppStream::written, &m_context, [this](const QString &id) { sendWritten(id, true); });
    QObject::connect(stream, &XmppStream::notWritten, &m_context, [this](const QString &id) { sendWritten(id, false); });
    // For user@host/phone@2 the first cut gives "host/phone@2" and the second "host"; cutting at
    // the slash also keeps an "@" in the resource out of the host.
    const QString host = jid.section(QLatin1Char('@'), 1).section(QLatin1Char('/'), 0, 0);
    if (stream->open(jid, chatPassword(m_password), host, GetIPUtil::chatPort(),
                     AppSettings::value(QStringLiteral("chatCaFile"))))
        return true;
    // Clears m_stream again; otherwise the failed stream would make the next againConnectImSucc
    // refuse.
    closeStream(false);
    return false;
}

// Every stream, closing ones included, is cut off and its thread has ended
// before the process's exit tears down the TLS library it may still be using.
void XMPPManager::endStreams()
{
    m_connectTimeout.stop();
    m_stream = nullptr;
    // Deleted directly, because no event loop can be counted on to carry out a deleteLater at this
    // point. findChildren returns a list of its own, so streams leaving m_context during the
    // deletion do not disturb the loop.
    qDeleteAll(m_context.findChildren<XmppStream *>(Qt::FindDirectChildrenOnly));
}

// Lets the current stream go: its sign-in and messages no longer reach us,
// its pending sends still report.
void XMPPManager::closeStream(bool sayUnavailable)
{
    // The pointer is cleared before anything else, so a closed signal raised by close() finds that
    // the stream is no longer current and reports no log-in error.
    XmppStream *old = std::exchange(m_stream, nullptr);
    if (!old)
        return;
    // The closed, written and notWritten signals stay connected: the first deletes the stream once
    // it has ended, the other two settle its entries in m_sends, which would otherwise remain
    // there with their callbacks unanswered.
    QObject::disconnect(old, &XmppStream::signedIn, &m_context, nullptr);
    QObject::disconnect(old, &XmppStream::signInFailed, &m_context, nullptr);
    QObject::disconnect(old, &XmppStream::received, &m_context, nullptr);
    if (sayUnavailable && old->isSignedIn())
        old->send(presence(QStringLiteral("unavailable")));
    old->close();
    // A stream still open at this point is deleted by its closed handler.
    if (!old->isOpen())
        old->deleteLater();
}

// live() returns a copy, so the callback may start another log-in, and so replace m_loginSucc,
// while it is running.
void XMPPManager::report(const QString &result)
{
    if (const LoginBlock block = m_loginSucc.live())
        block(result);
}

// An XMPP server delivers messages sent to the bare address only to connections that have
// announced themselves with a presence.
void XMPPManager::goOnline()
{
    if (m_stream)
        m_stream->send(presence());
}

void XMPPManager::sendGroupMessage(const QString &text, const QString &roomID, const QString &messagetype,
                                   const QString &, QObject *context, SendBlock succBlock)
{
    sendGroupJinYanMessage(text, roomID, messagetype, UserManager::sharedUser()->memberid(), context,
                           std::move(succBlock));
}

// The "memberid" is the one passed in and need not be the sender's; the sender is named by "from",
// built from the signed-in user_name. A "messagedirect" of "1" is what makes receiveMessage treat
// a message as room traffic. If the send fails, the callback gets the passed memberid back.
void XMPPManager::sendGroupJinYanMessage(const QString &text, const QString &roomID, const QString &messagetype,
                                         const QString &jinYanMemberID, QObject *context, SendBlock succBlock)
{
    XmlElement message(QStringLiteral("message"));
    message.setAttribute(QStringLiteral("type"), QStringLiteral("groupchat"))
        .setAttribute(QStringLiteral("to"), roomAddress(roomID))
        .setAttribute(QStringLiteral("from"),
                      ChatAddress::make(UserManager::sharedUser()->user_name(), chatDomain()).value_or(QString()))
        .setAttribute(QStringLiteral("roomid"), roomID)
        .setAttribute(QStringLiteral("memberid"), jinYanMemberID)
        .setAttribute(QStringLiteral("messagetype"), messagetype)
        .setAttribute(QStringLiteral("messagedirect"), QStringLiteral("1"))
        .addChild(body(text));
    send(message, {context, std::move(succBlock)});
}

// Here jid is the user part alone; the domain is added below. The type "chat" is what lets
// archive() keep the message once it has been written.
void XMPPManager::sendMessageWithJID(const QString &jid, const QString &message, QObject *context,
                                     SendBlock succBlock)
{
    UserManager *user = UserManager::sharedUser();
    XmlElement stanza(QStringLiteral("message"));
    stanza.setAttribute(QStringLiteral("type"), QStringLiteral("chat"))
        .setAttribute(QStringLiteral("to"), ChatAddress::make(jid, chatDomain()).value_or(QString()))
        .setAttribute(QStringLiteral("from"), ChatAddress::make(user->user_name(), chatDomain()).value_or(QString()))
        .setAttribute(QStringLiteral("roomid"), QStringLiteral("0"))
        .setAttribute(QStringLiteral("memberid"), user->memberid())
        .setAttribute(QStringLiteral("messagetype"), QStringLiteral("1"))
        .setAttribute(QStringLiteral("username"), user->user_name())
        .setAttribute(QStringLiteral("messagedirect"), QStringLiteral("1"))
        .addChild(body(message));
    send(stanza, {context, std::move(succBlock)});
}

// Differs from sendMessageWithJID in taking the sender's user part from the caller: nothing is
// read from the member record, "memberid" is "0" and there is no "username". A failed send
// therefore hands "0" to the callback.
void XMPPManager::sendNiMingMessageWithJID(const QString &jid, const QString &from, const QString &message,
                                           QObject *context, SendBlock succBlock)
{
    XmlElement stanza(QStringLiteral("message"));
    stanza.setAttribute(QStringLiteral("type"), QStringLiteral("chat"))
        .setAttribute(QStringLiteral("to"), ChatAddress::make(jid, chatDomain()).value_or(QString()))
        .setAttribute(QStringLiteral("from"), ChatAddress::make(from, chatDomain()).value_or(QString()))
        .setAttribute(QStringLiteral("roomid"), QStringLiteral("0"))
        .setAttribute(QStringLiteral("memberid"), QStringLiteral("0"))
        .setAttribute(QStringLiteral("messagetype"), QStringLiteral("1"))
        .setAttribute(QStringLiteral("messagedirect"), QStringLiteral("1"))
        .addChild(body(message));
    send(stanza, {context, std::move(succBlock)});
}

// Gives the stanza its own id, by which the stream reports it to this block.
// A stanza without a valid address is never sent.
void XMPPManager::send(XmlElement message, Bound<SendBlock> succBlock)
{
    const QString id = newId();
    message.setAttribute(QStringLiteral("id"), id);
    // Entered before the stream gets the stanza, so that a result raised during the send finds its
    // entry.
    m_sends.insert(id, {std::move(succBlock), message});
    // Nothing is queued for a later connection: without a stream the message fails, and the caller
    // has to send it again.
    if (m_stream && !message.attribute(QStringLiteral("to")).isEmpty() &&
        !message.attribute(QStringLiteral("from")).isEmpty()) {
        m_stream->send(message);
        return;
    }
    // The failure is reported from the event loop, so the callback does not run before the
    // caller's send call has returned.
    QTimer::singleShot(0, &m_context, [this, id] { sendWritten(id, false); });
}

void XMPPManager::sendWritten(const QString &id, bool sent)
{
    const auto found = m_sends.constFind(id);
    // Stanzas that go straight to the stream, such as the roster query, have ids without an entry
    // here.
    if (found == m_sends.constEnd())
        return;
    // Copied and erased before the callback runs: the callback may send again, which changes
    // m_sends, and a second report for the same id finds nothing.
    const PendingSend pending = *found;
    m_sends.erase(found);
    // A message that was not written stays out of the archive. Archiving comes first, so a
    // callback that reads the archive already finds the message.
    if (sent)
        archive(pending.message, true);
    if (const SendBlock block = pending.block.live())
        block(pending.message.attribute(sent ? QStringLiteral("messageindex") : QStringLiteral("memberid")),
                      sent);
}

// There is one receiver for room traffic, so a later call takes over from the former one. With a
// null context room messages are dropped, without a receipt.
void XMPPManager::setAcceptGroup(QObject *context, AcceptBlock acceptGroup)
{
    m_acceptGroup = {context, std::move(acceptGroup)};
}

void XMPPManager::setAccept(QObject *context, AcceptBlock accept) { m_accept = {context, std::move(accept)}; }

void XMPPManager::received(const XmlElement &stanza)
{
    const QString name = stanza.name();
    if (name == QLatin1String("presence")) {
        // Other kinds of presence are passed over. The sender is cut to the bare address because a
        // subscription belongs to the account, not to one of its connections.
        if (stanza.attribute(QStringLiteral("type")) == QLatin1String("subscribe"))
            askSubscription(ChatAddress::bare(stanza.attribute(QStringLiteral("from"))));
    } else if (name == QLatin1String("iq")) {
        receivedIq(stanza);
    } else if (name == QLatin1String("message")) {
        // A bounce carries the body of a message of ours: it is nobody's new message.
        if (stanza.attribute(QStringLiteral("type")) == QLatin1String("error")) {
            qWarning("chat: the server returned a message as undeliverable");
            return;
        }
        receiveMessage(stanza);
    }
}

// A message is taken only from its sender and only by a receiver: the receipt
// and the archive are for what was taken.
void XMPPManager::receiveMessage(const XmlElement &message)
{
    const std::optional<XmlElement> text = message.child(QStringLiteral("body"));
    // Stanzas without a body, such as the delivery receipts others send us, end here.
    if (!text)
        return;
    const MessageModel model = modelOf(message, text->text());
    // This one attribute picks both the check and the receiver. A missing value, or one other than
    // "1", makes it a one-to-one message, which has to come from the desk.
    const bool roomTraffic = model.messagedirect() == QLatin1String("1");
    if (!(roomTraffic ? isFromTheRoom(message, model) : isFromTheDesk(message)))
        return;
    const AcceptBlock receiver = (roomTraffic ? m_acceptGroup : m_accept).live();
    if (!receiver)
        return;
    // Both steps come before the receiver, which may itself disconnect or log in anew: the receipt
    // needs the current stream, and the archive files under the current address.
    sendReceipt(message);
    archive(message, false);
    receiver(model);
}

// Room traffic is what the room sends; a member may write the same attributes.
// The server's own notices name no sender: one that names a member was relayed from it.
bool XMPPManager::isFromTheRoom(const XmlElement &message, const MessageModel &model) const
{
    // The expected sender is made from the room the stanza names: with roomid 12 it has to come
    // from room12@host. The resource is left out of the comparison, as in group chat it names the
    // member who wrote.
    const QString room = roomAddress(model.roomID());
    if (room.isEmpty() || ChatAddress::bare(message.attribute(QStringLiteral("from"))) != room) {
        qWarning("chat: dropped a room message that the room did not send");
        return false;
    }
    if (isServersOwnType(model.messageType()) && !model.messageUser().isEmpty()) {
        qWarning("chat: dropped a server notice that a member sent to the room");
        return false;
    }
    return true;
}

// The desk's agents are accounts of this server that the setting names.
bool XMPPManager::isFromTheDesk(const XmlElement &message) const
{
    const QString from = message.attribute(QStringLiteral("from"));
    // The agent list holds user parts without a host, so an account of the same name on another
    // server would pass the second test. The domain has to be compared as well.
    if (ChatAddress::domainPart(from) != ChatAddress::domainPart(m_jid)) {
        qWarning("chat: dropped a message from another server");
        return false;
    }
    if (!deskAgents().contains(ChatAddress::userPart(from))) {
        qWarning("chat: dropped a message from an account that is not the desk's");
        return false;
    }
    return true;
}

// Read anew for each one-to-one message. "a,,b" gives a and b; spaces around a name are not
// trimmed and would keep it from matching. An empty setting gives no agents, and isFromTheDesk
// then refuses every sender.
QStringList XMPPManager::deskAgents()
{
    return AppSettings::value(QStringLiteral("kefuAgentAccounts")).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Delivery receipts are sent for every one-to-one message that asks for one.
void XMPPManager::sendReceipt(const XmlElement &message)
{
    const QString id = message.attribute(QStringLiteral("id"));
    const QString from = message.attribute(QStringLiteral("from"));
    // The receipt repeats the message's id and goes to its sender, so it needs both. Room messages
    // are left out, since otherwise each member present would answer the same one.
    if (!m_stream || id.isEmpty() || from.isEmpty() || !message.child(QStringLiteral("request"), receiptsNs) ||
        message.attribute(QStringLiteral("type")) == QLatin1String("groupchat"))
        return;
    // The receipt has no request of its own, so two clients do not go on acknowledging each
    // other's receipts.
    m_stream->send(XmlElement(QStringLiteral("message"))
                       .setAttribute(QStringLiteral("to"), from)
                       .addChild(XmlElement(QStringLiteral("received"), receiptsNs).setAttribute(QStringLiteral("id"), id)));
}

// One-to-one messages with a body are archived under the connection's bare address.
void XMPPManager::archive(const XmlElement &message, bool outgoing)
{
    const std::optional<XmlElement> text = message.child(QStringLiteral("body"));
    // Room messages have the type "groupchat" and are left out here.
    if (!text || message.attribute(QStringLiteral("type")) != QLatin1String("chat"))
        return;
    // The other party is "to" for a message sent and "from" for one received. Its bare address is
    // used so that one conversation is not split by resource. The time is taken from Clock, not
    // from the stanza's "sendtime".
    m_archive.add({streamBareJID(), ChatAddress::bare(message.attribute(outgoing ? QStringLiteral("to") : QStringLiteral("from"))),
                   text->text(), QString::fromUtf8(message.toXml()), outgoing, Clock::nowMs()});
}

void XMPPManager::receivedIq(const XmlElement &iq)
{
    const std::optional<XmlElement> query = iq.child(QStringLiteral("query"), rosterNs);
    const QString type = iq.attribute(QStringLiteral("type"));
    const QString from = iq.attribute(QStringLiteral("from"));
    // XMPP servers send the roster without a "from" or from the account's own bare address; a
    // roster from any other address is ignored.
    if (!query || (!from.isEmpty() && ChatAddress::bare(from) != streamBareJID()))
        return;
    QList<RosterItem> items;
    for (const XmlElement &item : query->children()) {
        if (item.name() == QLatin1String("item"))
            items.append({ChatAddress::bare(item.attribute(QStringLiteral("jid"))), item.attribute(QStringLiteral("name")),
                          item.attribute(QStringLiteral("subscription")), item.attribute(QStringLiteral("ask"))});
    }
    // A result is the whole roster and replaces what is stored. A "set" is the server's push of a
    // change and names just the contacts concerned, so the others have to stay.
    if (type == QLatin1String("result")) {
        m_roster.replace(streamBareJID(), items);
    } else if (type == QLatin1String("set")) {
        for (const RosterItem &item : items) {
            if (item.subscription == QLatin1String("remove"))
                m_roster.remove(streamBareJID(), item.jid);
            else
                m_roster.put(streamBareJID(), item);
        }
        // XMPP requires an answer to every "set", under the id it came with.
        if (m_stream)
            m_stream->send(XmlElement(QStringLiteral("iq"))
                               .setAttribute(QStringLiteral("type"), QStringLiteral("result"))
                               .setAttribute(QStringLiteral("id"), iq.attribute(QStringLiteral("id"))));
    }
}

// With no friendRequest hook installed, the request is left unanswered.
void XMPPManager::askSubscription(const QString &from)
{
    const auto &ask = AppHooks::installed().friendRequest;
    if (!ask)
        return;
    // The answer goes on the connection that brought the request, while it is the current one.
    const QPointer<XmppStream> asked = m_stream;
    ask(from, [this, from, asked](bool accepted) {
        // The answer may come much later. The QPointer turns null once the stream is deleted, and
        // the comparison catches one that was replaced but still exists; in both cases the answer
        // is dropped.
        if (!asked || asked != m_stream)
            return;
        if (!accepted) {
            m_stream->send(presence(QStringLiteral("unsubscribed"), from));
            return;
        }
        // Accepting works in both directions: "subscribed" lets the other see our presence, the
        // roster "set" adds the contact, and the "subscribe" further down asks to see theirs.
        m_stream->send(presence(QStringLiteral("subscribed"), from));
        m_stream->send(XmlElement(QStringLiteral("iq"))
                           .setAttribute(QStringLiteral("type"), QStringLiteral("set"))
                           .setAttribute(QStringLiteral("id"), newId())
                           .addChild(XmlElement(QStringLiteral("query"), rosterNs)
                                         .addChild(XmlElement(QStringLiteral("item")).setAttribute(QStringLiteral("jid"), from))));
        m_stream->send(presence(QStringLiteral("subscribe"), from));
    });
}
