#pragma once
#include "Common/MessageModel.h"
#include "platform/chat/MessageArchive.h"
#include "platform/chat/RosterStore.h"
#include "platform/chat/XmlElement.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class XmppStream;

// The app's one connection to the chat server, shared by the room and the
// service chat. Every callback runs on the main thread, and belongs to a
// context object: once that is destroyed, the callback no longer runs (a
// null context gets no answer). A friend request is asked through
// AppHooks::friendRequest.
class XMPPManager {
public:
    using LoginBlock = std::function<void(const QString &result)>;
    // (the stanza's "messageindex" and true when sent; its "memberid" and false when not)
    using SendBlock = std::function<void(const QString &value, bool sent)>;
    using AcceptBlock = std::function<void(const MessageModel &message)>;

    static XMPPManager *sharedManager();

    // Signs in as user@<chat host>/resource. The block gets "连接成功" once
    // signed in, "连接超时" when that takes longer than the connect time-out,
    // "登录失败" when the server refuses the password and "连接错误" when the
    // connection cannot start.
    void loginWithUserName(const QString &user, const QString &password, const QString &resouse, QObject *context,
                           LoginBlock loginSucc);
    // Connects again as the last log-in, with the log-in's time-out; "连接错误"
    // at once when there was none or a connection is open or opening.
    void againConnectImSucc(QObject *context, LoginBlock loginSucc);
    bool isConnectIM() const;
    // Says "unavailable" and closes once that has been sent; nothing without a connection.
    void disconnect();

    // Each send reports to its own block once.
    void sendGroupMessage(const QString &text, const QString &roomID, const QString &messagetype, const QString &idext,
                          QObject *context, SendBlock succBlock);
    void sendGroupJinYanMessage(const QString &text, const QString &roomID, const QString &messagetype,
                                const QString &jinYanMemberID, QObject *context, SendBlock succBlock);
    void sendMessageWithJID(const QString &jid, const QString &message, QObject *context, SendBlock succBlock);
    void sendNiMingMessageWithJID(const QString &jid, const QString &from, const QString &message, QObject *context,
                                  SendBlock succBlock);

    // Receivers of messages whose "messagedirect" is "1" (the room) and of all others.
    // Room traffic reaches the room only from the group address of the room it names,
    // and a marquee or system notice only when no member is named as its sender; the
    // others only from the desk's agents (the setting kefuAgentAccounts) on this server.
    void setAcceptGroup(QObject *context, AcceptBlock acceptGroup);
    void setAccept(QObject *context, AcceptBlock accept);

    // The local archive of one-to-one messages, read by the connection's bare address.
    MessageArchive &maessageContext() { return m_archive; }
    // The member's roster, as the server last gave it.
    RosterStore &xmppRoster() { return m_roster; }
    // The bare address of the last log-in ("user@host").
    QString streamBareJID() const;
    // "room<id>@<chat host>": where the room's messages go and come from.
    QString roomAddress(const QString &roomID) const;
    // The resource of the last log-in, as the server knows it.
    QString streamResource() const;

    void receiveMessage(const XmlElement &message);
    void goOnline();
    void connectToServerWithUserName(const QString &user, const QString &resouse);

    // The "连接超时" limit of a log-in or reconnect; 30 seconds.
    void setConnectTimeoutMs(int ms) { m_connectTimeout.setInterval(ms); }
    int connectTimeoutMs() const { return m_connectTimeout.interval(); }
    // The address the app writes in "from" and in one-to-one "to".
    static QString chatDomain();
    // The password as the chat server holds it: percent-escaped UTF-8, as in a URL.
    static QString chatPassword(const QString &password);

private:
    // A callback with the context it belongs to.
    template <typename Block>
    struct Bound {
        QPointer<QObject> context;
        Block block;
        // The callback while its context lives, else an empty one.
        Block live() const { return context ? block : Block(); }
    };

    XMPPManager();
    bool openStream(const QString &jid);
    void closeStream(bool sayUnavailable);
    void endStreams();
    void report(const QString &result);
    void send(XmlElement message, Bound<SendBlock> succBlock);
    void sendWritten(const QString &id, bool sent);
    void received(const XmlElement &stanza);
    bool isFromTheRoom(const XmlElement &message, const MessageModel &model) const;
    bool isFromTheDesk(const XmlElement &message) const;
    static QStringList deskAgents();
    void receivedPresence(const XmlElement &presence);
    void receivedIq(const XmlElement &iq);
    void sendReceipt(const XmlElement &message);
    void archive(const XmlElement &message, bool outgoing);
    void askSubscription(const QString &from);

    struct PendingSend {
        Bound<SendBlock> block;
        XmlElement message;
    };

    QObject m_context;
    XmppStream *m_stream = nullptr;
    QString m_jid;  // full address of the last log-in
    // The room address last made, and for which room and log-in.
    struct RoomAddress {
        QString roomID, jid, address;
    };
    mutable RoomAddress m_lastRoom;
    QString m_password;
    Bound<LoginBlock> m_loginSucc;
    Bound<AcceptBlock> m_accept;
    Bound<AcceptBlock> m_acceptGroup;
    QHash<QString, PendingSend> m_sends;
    QTimer m_connectTimeout;
    RosterStore m_roster;
    MessageArchive m_archive;
};
