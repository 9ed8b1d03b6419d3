/*
 * Drives the shared chat connection against a real prosody server, or a small listener that
 * misbehaves, and checks what it reports, writes, shows and stores. A case makes accounts with
 * member(), signs in through logIn() (or loginWithUserName() when it must act before the result is
 * known), and gathers callbacks into local lists that it reads after waitUntil(). To show that
 * something did not happen, cases send a later marker along the same path and wait for that,
 * relying on the order one connection keeps. The connection, AppState, UserManager and the
 * TAVORAN_CHAT_PORT variable are shared by the cases, so a case that sends as a member sets the
 * user first.
 */
#include "Common/XMPPManager.h"

#include "Common/AppHooks.h"
#include "Common/AppState.h"
#include "Common/UserManager.h"
#include "platform/chat/XmppStream.h"
#include "tests/Common/ChatLogIn.h"
#include "tests/Common/XMPPManagerFixture.h"
#include "tests/fixtures/prosody/PeerClient.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"
#include "tests/fixtures/prosody/ServerWithoutTls.h"
#include "tests/fixtures/prosody/StallingTlsServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <utility>

using chat_testing::logIn;
using chat_testing::reportDeadlineMs;
using testing_support::waitUntil;

namespace {

const QString host = QStringLiteral("127.0.0.1");

using XMPPManagerTest = XMPPManagerFixture;

}  // namespace

TEST_F(XMPPManagerTest, LogInWithTheRoomAsResourceSignsInAndGoesOnline)
{
    // The third argument of logIn() becomes the resource of the session's address, so room "5"
    // gives a session ending in "/5". The presence check below relies on that full address to tell
    // this session from others in the server's log.
    const QString user = member(QStringLiteral("login"));
    EXPECT_EQ(logIn(user, QStringLiteral("pw"), QStringLiteral("5")), QStringLiteral("连接成功"));
    EXPECT_TRUE(chat()->isConnectIM());
    EXPECT_EQ(chat()->streamBareJID(), user + QStringLiteral("@127.0.0.1"));
    // The log-in's report and the server's record of the presence come by separate ways, so this
    // waits for it. An empty type selects presences with no "type" attribute, which is how XMPP
    // says "available".
    ASSERT_TRUE(waitUntil([&] {
        for (const QJsonObject &p : server->inbound(QStringLiteral("presence"), QStringLiteral("type"), QString()))
            if (p.value(QStringLiteral("session")).toString() == user + QStringLiteral("@127.0.0.1/5"))
                return true;
        return false;
    }));

    QString again;
    // The expectation follows without turning the event loop, so the refusal has to be reported
    // inside the call. No name or password is passed: the reconnect further down has to use those
    // of the last log-in.
    chat()->againConnectImSucc(&owner, [&again](const QString &text) { again = text; });
    EXPECT_EQ(again, QStringLiteral("连接错误"));  // already connected
    chat()->disconnect();
    EXPECT_FALSE(chat()->isConnectIM());
    // The variable still holds "连接错误" from the refused call, so the wait can end only on a new
    // report of success, not on a leftover one.
    chat()->againConnectImSucc(&owner, [&again](const QString &text) { again = text; });
    ASSERT_TRUE(waitUntil([&] { return again == QStringLiteral("连接成功"); }, reportDeadlineMs()));
}

TEST_F(XMPPManagerTest, FailedLogInsAreReported)
{
    // Three failures have three texts: a wrong password gives "登录失败", a user name with a space,
    // which a chat address does not allow, gives "连接错误", and a server that does not answer gives
    // "连接超时".
    const QString user = member(QStringLiteral("refused"));
    EXPECT_EQ(logIn(user, QStringLiteral("wrong"), QStringLiteral("5")), QStringLiteral("登录失败"));
    EXPECT_FALSE(chat()->isConnectIM());
    EXPECT_EQ(logIn(QStringLiteral("no body"), QStringLiteral("pw"), QStringLiteral("5")), QStringLiteral("连接错误"));

    // This listener takes the TCP connection but writes nothing back. Connecting therefore
    // succeeds and no error arrives, which leaves the connect deadline as the one thing that can
    // end the attempt.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> accepted;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] { accepted.append(silent.nextPendingConnection()); });
    qputenv("TAVORAN_CHAT_PORT", QByteArray::number(silent.serverPort()));
    // Shortened from 30000 ms to keep the case quick; TearDown puts the long deadline back. The
    // check below accepts 250 ms and up rather than exactly 300, because a timer may fire slightly
    // early: a coarse Qt timer may be 5% off, which is 285 ms here.
    chat()->setConnectTimeoutMs(300);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(logIn(user, QStringLiteral("pw"), QStringLiteral("5")), QStringLiteral("连接超时"));
    EXPECT_GE(elapsed.elapsed(), 250);
    // At least ours: a client of a parallel test may still be retrying a port the listener reused.
    EXPECT_GE(accepted.size(), 1);
    EXPECT_FALSE(chat()->isConnectIM());
    QString again;
    // A connection that counts as connected answers "连接错误" within this call, as the log-in case
    // above shows. The text is read straight after the call, so an empty one means no such refusal
    // was given.
    chat()->againConnectImSucc(&owner, [&again](const QString &text) { again = text; });
    EXPECT_TRUE(again.isEmpty());  // the timed-out attempt is gone: a new one starts
}

// A server that stalls after <proceed/>: the main loop turns on, the connect
// deadline fires in the middle of the handshake and lets the server go.
TEST_F(XMPPManagerTest, AHandshakeThatStallsEndsAtTheConnectDeadline)
{
    StallingTlsServer stalling;
    ASSERT_TRUE(stalling.listening());
    qputenv("TAVORAN_CHAT_PORT", QByteArray::number(stalling.port()));
    QStringList results;
    // The attempt starts under the 30000 ms deadline from SetUp, so that even a slow machine
    // reaches the handshake. With 100 ms from the start, the deadline could fire before TLS began
    // and the case would no longer test a stalled handshake.
    chat()->loginWithUserName(QStringLiteral("stall"), QStringLiteral("pw"), QStringLiteral("5"), &owner,
                              [&results](const QString &text) { results.append(text); });
    ASSERT_TRUE(waitUntil([&] { return stalling.handshakeStarted(); }));
    EXPECT_TRUE(results.isEmpty());
    chat()->setConnectTimeoutMs(100);  // restarts the deadline, now that the handshake waits

    // The whole list is compared, not just its last entry: dropping the server after the deadline
    // closes the connection too, and that must not add a second report such as "连接错误" to the
    // timeout already given.
    ASSERT_TRUE(waitUntil([&] { return !results.isEmpty(); }));
    EXPECT_EQ(results, QStringList{QStringLiteral("连接超时")});
    // The other end notices the closed connection some time after the report, so this needs a wait
    // of its own. It shows that the attempt was really let go and not merely reported as over.
    EXPECT_TRUE(waitUntil([&] { return stalling.clientLeft(); }));
    EXPECT_FALSE(chat()->isConnectIM());
}

// The reconnect of the "重新连接" pop-up has the log-in's deadline too.
TEST_F(XMPPManagerTest, AReconnectThatStallsEndsAtTheConnectDeadline)
{
    StallingTlsServer stalling;
    ASSERT_TRUE(stalling.listening());
    qputenv("TAVORAN_CHAT_PORT", QByteArray::number(stalling.port()));
    // Set before the log-in, so that both attempts run under it: the log-in ends first, and the
    // reconnect then has to start a fresh deadline. If the reconnect had none, the list would stay
    // at one entry and the wait for two would run out.
    chat()->setConnectTimeoutMs(100);
    QStringList results;
    const auto record = [&results](const QString &text) { results.append(text); };
    chat()->loginWithUserName(QStringLiteral("stall"), QStringLiteral("pw"), QStringLiteral("5"), &owner, record);
    ASSERT_TRUE(waitUntil([&] { return !results.isEmpty(); }));
    ASSERT_EQ(results, QStringList{QStringLiteral("连接超时")});

    chat()->againConnectImSucc(&owner, record);
    ASSERT_TRUE(waitUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results.last(), QStringLiteral("连接超时"));
    EXPECT_FALSE(chat()->isConnectIM());
    // Compares the two counts instead of expecting 2 of each, because a 100 ms deadline may end an
    // attempt before its handshake has begun. What matters is that every handshake that did start
    // was also left.
    EXPECT_TRUE(waitUntil([&] { return stalling.clientsLeft() == stalling.handshakesStarted(); }));
}

// A chat server that offers sign-in without STARTTLS never hears the password:
// the stream is left, and the log-in is never reported signed in.
TEST_F(XMPPManagerTest, ALogInNeverSignsInWithoutTls)
{
    // The features offered hold one PLAIN mechanism and no starttls element. PLAIN carries the
    // password in readable form, so a client that went on with it here would give the password
    // away on an unencrypted stream.
    ServerWithoutTls plain("<mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><mechanism>PLAIN</mechanism>"
                           "</mechanisms>");
    ASSERT_TRUE(plain.listening);
    qputenv("TAVORAN_CHAT_PORT", QByteArray::number(plain.port()));
    QStringList results;
    chat()->loginWithUserName(member(QStringLiteral("plain")), QStringLiteral("pw"), QStringLiteral("5"), &owner,
                              [&results](const QString &text) { results.append(text); });
    // Waits for either outcome, so a client that does send "<auto" or hangs up ends the wait at
    // once. The next expectation then says which of the two it was, instead of the case running
    // into a timeout.
    ASSERT_TRUE(waitUntil([&] { return plain.hungUp > 0 || plain.heard.contains("<auth"); }));
    EXPECT_FALSE(plain.heard.contains("<auth")) << plain.heard.constData();
    // Shows that the client did reach this server and opened a stream. Without this, a client that
    // never connected would also pass the check that no "<auth" was heard.
    EXPECT_TRUE(plain.heard.contains("<stream:stream"));
    EXPECT_FALSE(chat()->isConnectIM());
    // Looks only for the success text. Whether the failure has already been reported when the
    // server sees the client hang up is a matter of timing, so the list may be empty or hold a
    // failure here.
    EXPECT_FALSE(results.contains(QStringLiteral("连接成功")));
}

TEST_F(XMPPManagerTest, ASecondLogInReplacesTheFirstSession)
{
    const QString user = member(QStringLiteral("twice"));
    const QString other = member(QStringLiteral("talker"));
    QList<MessageModel> group;
    // Type "1" is ordinary room text. The filter keeps out the welcomes (type "11") that the room
    // sends when somebody joins, which would otherwise upset the count of two that the case waits
    // for.
    chat()->setAcceptGroup(&owner, [&group](const MessageModel &m) {
        if (m.messageType() == QLatin1String("1"))
            group.append(m);
    });
    ASSERT_EQ(logIn(user, QStringLiteral("pw"), QStringLiteral("5")), QStringLiteral("连接成功"));
    // Signs in again without a disconnect() in between: ending the session in room 5 is the
    // log-in's own job, and that is what the case tests.
    ASSERT_EQ(logIn(user, QStringLiteral("pw"), QStringLiteral("6")), QStringLiteral("连接成功"));
    const QString firstSession = user + QStringLiteral("@127.0.0.1/5");
    // Read once, without waiting: by the time the second log-in has reported success, the first
    // session's "unavailable" must already be with the server. The session is compared in full,
    // because both sessions belong to the same account and differ only in "/5" and "/6".
    const auto unavailable = server->inbound(QStringLiteral("presence"), QStringLiteral("type"), QStringLiteral("unavailable"));
    EXPECT_TRUE(std::any_of(unavailable.begin(), unavailable.end(), [&](const QJsonObject &p) {
        return p.value(QStringLiteral("session")).toString() == firstSession;
    }));

    PeerClient app(*server, other, QStringLiteral("5"));
    app.sendRoomText(QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("to room 5"));
    // The same stem gives another account here, since member() adds a running number. This second
    // talker sits in room 6, while the first one sits in room 5.
    PeerClient app6(*server, member(QStringLiteral("talker")), QStringLiteral("6"));
    app6.sendRoomText(QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("to room 6"));
    // Sent after room 5's text on the same connection: it comes after wherever that one went.
    app.sendRoomText(QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("after room 5"));
    // Three texts are sent and two are expected. The one to room 5 finds no session of this member
    // there any more. The other two go through room 6, but from two separate connections, so they
    // may arrive in either order and are sorted before the comparison.
    ASSERT_TRUE(waitUntil([&] { return group.size() == 2; }));
    QStringList texts;
    for (const MessageModel &m : group)
        texts.append(m.messageContent());
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("after room 5"), QStringLiteral("to room 6")}));
}

TEST_F(XMPPManagerTest, TheChatHostIsTakenAtEachLogIn)
{
    const QString user = member(QStringLiteral("host"));
    ASSERT_EQ(logIn(user, QStringLiteral("pw"), QStringLiteral("5")), QStringLiteral("连接成功"));
    // A listener at the new host hears the attempt: it went there and signed in nowhere.
    QTcpServer newHost;
    // Another loopback address stands for a changed chat host. It differs from the one the server
    // uses, so an attempt that arrives at this listener can only have used the newly set host.
    ASSERT_TRUE(newHost.listen(QHostAddress(QStringLiteral("127.0.0.9"))));
    qputenv("TAVORAN_CHAT_PORT", QByteArray::number(newHost.serverPort()));
    AppState::shared()->IP = QStringLiteral("127.0.0.9");
    // With no context and an empty callback, the log-in runs without reporting to anyone. The case
    // follows it through the connection's state and the listener instead.
    chat()->loginWithUserName(user, QStringLiteral("pw"), QStringLiteral("5"), nullptr, {});
    // The address changes within the call, before any server has answered. Code that uses
    // streamBareJID() as a key, as the archive and the roster do, therefore looks under the new
    // address from this moment, even if the log-in fails later.
    EXPECT_EQ(chat()->streamBareJID(), user + QStringLiteral("@127.0.0.9"));
    ASSERT_TRUE(waitUntil([&] { return newHost.hasPendingConnections(); }));
    EXPECT_FALSE(chat()->isConnectIM());
    // Host and port are both put back, since the case changed both. The log-in that follows must
    // read them anew; if it had kept the values of the failed attempt, it would go to the listener
    // again, which does not speak XMPP.
    server->useAsChatServer();
    AppState::shared()->IP = host;
    EXPECT_EQ(logIn(user, QStringLiteral("pw"), QStringLiteral("5")), QStringLiteral("连接成功"));
}

// A chat host given by its name is looked up after the log-in has returned,
// off the main thread; a name that is not found is reported as the
// connection's failure.
TEST_F(XMPPManagerTest, AHostNameIsLookedUpAfterTheLogInReturnsAndAnUnknownOneIsReported)
{
    // The top-level name "invalid" is reserved for names that must not resolve, so the lookup is
    // expected to fail on any network.
    AppState::shared()->IP = QStringLiteral("no-such-host.invalid");
    QStringList results;
    chat()->loginWithUserName(member(QStringLiteral("named")), QStringLiteral("pw"), QStringLiteral("5"), &owner,
                              [&results](const QString &text) { results.append(text); });
    EXPECT_TRUE(results.isEmpty()) << "looked up inside the call";
    ASSERT_TRUE(waitUntil([&] { return !results.isEmpty(); }, reportDeadlineMs()));
    EXPECT_EQ(results, QStringList{QStringLiteral("连接错误")});
    EXPECT_FALSE(chat()->isConnectIM());
}

TEST_F(XMPPManagerTest, ARoomTextArrivesWithEveryField)
{
    const QString me = member(QStringLiteral("me"));
    // The profile's four values come out again in the received message: nickname as messageFrom,
    // face path as messageFace, then grade as userGrade and member number as messageMemberID. The
    // stanza the sender writes is given only the room, the number and the text.
    const QString sender = member(QStringLiteral("sender"), {QStringLiteral("小B"), QStringLiteral("/face/b.png"),
                                                            QStringLiteral("3"), QStringLiteral("20002")});
    QList<MessageModel> group;
    // Set before the log-in, so that welcomes sent while the member joins are caught as well. That
    // is why the list holds more than the text, and why text() below searches it by type.
    chat()->setAcceptGroup(&owner, [&group](const MessageModel &m) { group.append(m); });
    ASSERT_EQ(logIn(me, QStringLiteral("pw"), QStringLiteral("5")), QStringLiteral("连接成功"));
    PeerClient other(*server, sender, QStringLiteral("5"));
    // The "&" and the angle brackets must be escaped in the XML and restored on arrival. If they
    // were not, "<hi>" would be read as an element and the body would come out changed.
    other.sendRoomText(QStringLiteral("5"), QStringLiteral("20002"), QStringLiteral("大家好 & <hi>"));
    const auto text = [&]() -> const MessageModel * {
        for (const MessageModel &m : group)
            if (m.messageType() == QLatin1String("1"))
                return &m;
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return text() != nullptr; }));
    // This refers to an element inside the list, and the receiver appends to that list whenever
    // the event loop turns. An append may move the elements, so the reference must not be used
    // after the next wait; its last use is the grade check below.
    const MessageModel &m = *text();
    // The sender's face is stored as a path, "/face/b.png", and comes out as a full URL with a
    // host and port in front.
    EXPECT_EQ(m.messageFace(), QStringLiteral("http://127.0.0.1:8888/face/b.png"));
    EXPECT_EQ(m.messageFrom(), QStringLiteral("小B"));
    EXPECT_EQ(m.messageTo(), QStringLiteral("room5"));  // the room relays it
    EXPECT_EQ(m.messageCome(), me);
    EXPECT_EQ(m.messageContent(), QStringLiteral("大家好 & <hi>"));
    EXPECT_GT(m.messageDate().toLongLong(), 1500000000);
    EXPECT_EQ(m.messageType(), QStringLiteral("1"));
    EXPECT_EQ(m.type(), QStringLiteral("1"));
    EXPECT_EQ(m.roomID(), QStringLiteral("5"));
    EXPECT_FALSE(m.person());
    EXPECT_EQ(m.messagedirect(), QStringLiteral("1"));
    EXPECT_EQ(m.messageMemberID(), QStringLiteral("20002"));
    EXPECT_EQ(m.messageUser(), sender);
    EXPECT_EQ(m.userGrade(), QStringLiteral("3"));

    // The sender's welcome came to the room too; the operator's bet card as well.
    EXPECT_TRUE(std::any_of(group.begin(), group.end(), [](const MessageModel &w) {
        return w.messageType() == QLatin1String("11") && w.messageFrom() == QStringLiteral("小B");
    }));
    ASSERT_TRUE(server->sendRoomMessage(QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("2019001@大@100@1@2.0@12")));
    ASSERT_TRUE(waitUntil([&] { return group.last().messageType() == QLatin1String("2"); }));
    EXPECT_EQ(group.last().messageContent().split(QLatin1Char('@')).size(), 6);
}

TEST_F(XMPPManagerTest, MessagesAreRoutedByDirection)
{
    const QString me = member(QStringLiteral("route"));
    ASSERT_EQ(logIn(me, QStringLiteral("pw"), QStringLiteral("0|kefu")), QStringLiteral("连接成功"));
    const QString to = me + QStringLiteral("@127.0.0.1/0|kefu");
    QStringList room, service;
    chat()->setAcceptGroup(&owner, [&room](const MessageModel &m) { room.append(m.messageContent()); });
    // Leaves the service chat without a receiver while the room has one. The first message below
    // then has nowhere to go, and it must not be held back and handed to the receiver that is set
    // later.
    chat()->setAccept(nullptr, {});
    const QVariantMap room6{{QStringLiteral("messagedirect"), QStringLiteral("1")}, {QStringLiteral("roomid"), QStringLiteral("6")},
                            {QStringLiteral("from"), QStringLiteral("room6@127.0.0.1")}};
    server->sendMessage({to, QStringLiteral("chat"), QStringLiteral("dropped"), {{QStringLiteral("messagedirect"), QStringLiteral("2")}}});
    ASSERT_TRUE(server->sendMessage({to, QStringLiteral("groupchat"), QStringLiteral("after dropped"), room6}));
    // Both messages go to the same session one after the other, so once the room's text shows, the
    // service message before it has been handled. Only then is the service receiver set.
    ASSERT_TRUE(waitUntil([&] { return room.contains(QStringLiteral("after dropped")); }));
    room.clear();
    // The room's number is added to the text so that one comparison covers both: "service/5" shows
    // that "roomid" was carried over, and "no direction/" that it stays empty when the stanza has
    // none.
    chat()->setAccept(&owner, [&service](const MessageModel &m) { service.append(m.messageContent() + QLatin1Char('/') + m.roomID()); });

    struct Case {
        QString body;
        QVariantMap attrs;
        QString type;
    };
    // Direction "2" and a missing direction lead to the service chat, and direction "1" to the
    // room. Empty bodies and stanzas of type "error" reach neither. Passing {} to fromTheDesk()
    // replaces its default map, so that message has a sender but no direction at all. "last" is
    // the marker: when it shows, all those before it have been handled.
    const QList<Case> cases = {
        {QStringLiteral("service"), fromTheDesk({{QStringLiteral("messagedirect"), QStringLiteral("2")}, {QStringLiteral("roomid"), QStringLiteral("5")}}), QStringLiteral("chat")},
        {QStringLiteral("no direction"), fromTheDesk({}), QStringLiteral("chat")},
        {QStringLiteral("room"), room6, QStringLiteral("groupchat")},
        {QString(), room6, QStringLiteral("groupchat")},
        {QString(), {{QStringLiteral("messagedirect"), QStringLiteral("2")}}, QStringLiteral("chat")},
        {QStringLiteral("bounce"), room6, QStringLiteral("error")},
        {QStringLiteral("last"), room6, QStringLiteral("groupchat")},
    };
    for (const Case &c : cases)
        ASSERT_TRUE(server->sendMessage({to, c.type, c.body, c.attrs}));
    ASSERT_TRUE(waitUntil([&] { return room.contains(QStringLiteral("last")); }));
    // Exact lists, so a message that was let through by mistake shows up here, "dropped" from the
    // start of the case included.
    EXPECT_EQ(room, (QStringList{QStringLiteral("room"), QStringLiteral("last")}));
    EXPECT_EQ(service, (QStringList{QStringLiteral("service/5"), QStringLiteral("no direction/")}));
}

// Room traffic comes from the group address of the room it names; any other
// sender writing the same attributes reaches neither the room nor the service chat.
TEST_F(XMPPManagerTest, RoomTrafficIsTakenOnlyFromTheRoomsAddress)
{
    const QString me = member(QStringLiteral("target"));
    ASSERT_EQ(logIn(me, QStringLiteral("pw"), QStringLiteral("5")), QStringLiteral("连接成功"));
    QStringList room, service;
    // The room sends welcomes of type "11" whenever a client joins, also for the other client that
    // this case signs in. They are left out so that the list can be compared exactly.
    chat()->setAcceptGroup(&owner, [&room](const MessageModel &m) {
        if (m.messageType() != QLatin1String("11"))
            room.append(m.messageContent());
    });
    chat()->setAccept(&owner, [&service](const MessageModel &m) { service.append(m.messageContent()); });
    const QString to = me + QStringLiteral("@127.0.0.1/5");
    // Builds the attributes of a plausible room message for room 5, without a "from". A case adds
    // "from" where the sender's address is the thing being tested.
    const auto claims = [](const QString &messagetype) {
        return QVariantMap{{QStringLiteral("roomid"), QStringLiteral("5")}, {QStringLiteral("messagetype"), messagetype},
                           {QStringLiteral("messagedirect"), QStringLiteral("1")}, {QStringLiteral("memberid"), QStringLiteral("0")},
                           {QStringLiteral("nickname"), QStringLiteral("官方客服")}, {QStringLiteral("usergrade"), QStringLiteral("10")}};
    };

    PeerClient forger(*server, member(QStringLiteral("forger")), QStringLiteral("5"));
    // Each pair is the stanza's own type and the "messagetype" it claims. The stanza types are
    // varied, a missing one included, because the sender's address has to decide whatever type is
    // given.
    const QList<std::pair<QString, QString>> forged = {
        {QStringLiteral("chat"), QStringLiteral("1")},     {QStringLiteral("headline"), QStringLiteral("10")},
        {QStringLiteral("normal"), QStringLiteral("9")},   {QString(), QStringLiteral("2")},
        {QStringLiteral("groupchat"), QStringLiteral("11")}, {QStringLiteral("groupchat"), QStringLiteral("5")},
    };
    for (const auto &[type, messagetype] : forged)
        forger.sendDirect(to, type, claims(messagetype), QStringLiteral("forged ") + messagetype);
    // The server itself, from an address that is not this room's, right after that room's own message.
    QVariantMap otherRoom = claims(QStringLiteral("1"));
    // Changes only the sender: the message still names room 5 but now comes from room 6's address.
    // The copy below names room 6 as well, so its sender and its room agree.
    otherRoom.insert(QStringLiteral("from"), QStringLiteral("room6@127.0.0.1"));
    QVariantMap room6 = otherRoom;
    room6.insert(QStringLiteral("roomid"), QStringLiteral("6"));
    // This one is shown although the member sits in room 5, so the rule compares the sender with
    // the room the message names, not with the room of the session. From room 6 naming room 6
    // passes; from room 6 naming room 5 does not, nor does the last one, which names no room
    // address as its sender.
    ASSERT_TRUE(server->sendMessage({to, QStringLiteral("groupchat"), QStringLiteral("room 6's own"), room6}));
    ASSERT_TRUE(server->sendMessage({to, QStringLiteral("groupchat"), QStringLiteral("another room's address"), otherRoom}));
    ASSERT_TRUE(server->sendMessage({to, QStringLiteral("groupchat"), QStringLiteral("operator"), claims(QStringLiteral("1"))}));
    // The room's own: what it relays and what it sends itself.
    forger.sendRoomText(QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("relayed"));
    // The relayed text leaves on the same connection as the forged messages and after them, so its
    // arrival shows that those were handled. It is taken although the same client wrote it,
    // because it reaches the member from the room's address.
    ASSERT_TRUE(waitUntil([&] { return room.contains(QStringLiteral("relayed")); }));
    ASSERT_TRUE(server->sendRoomMessage(QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("the room's notice")));
    ASSERT_TRUE(waitUntil([&] { return room.contains(QStringLiteral("the room's notice")); }));
    EXPECT_EQ(room, (QStringList{QStringLiteral("room 6's own"), QStringLiteral("relayed"), QStringLiteral("the room's notice")}));
    EXPECT_TRUE(service.isEmpty()) << qPrintable(service.join(','));
}

TEST_F(XMPPManagerTest, TheFourSendsWriteTheirStanzas)
{
    const QString me = member(QStringLiteral("shape"));
    // The member's sends take their sender and member number from UserManager, not from the
    // session. Other cases leave their own values there, so both are set before sending.
    UserManager::sharedUser()->setUser_name(me);
    UserManager::sharedUser()->setMemberid(QStringLiteral("10001"));
    ASSERT_EQ(logIn(me, QStringLiteral("pw"), QStringLiteral("5")), QStringLiteral("连接成功"));
    QList<std::pair<QString, bool>> results;
    const auto record = [&results](const QString &value, bool sent) { results.append({value, sent}); };
    // The last text argument means different things in the two room sends. In the ban notice,
    // "20002" goes out as "memberid". In the group text, "7" appears in none of the attributes
    // expected below, and "memberid" is the user's own 10001.
    chat()->sendGroupMessage(QStringLiteral("group text"), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("7"), &owner, record);
    chat()->sendGroupJinYanMessage(QStringLiteral("ban notice"), QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("20002"), &owner, record);
    chat()->sendMessageWithJID(QStringLiteral("kefu01"), QStringLiteral("member text"), &owner, record);
    chat()->sendNiMingMessageWithJID(QStringLiteral("kefu01"), QStringLiteral("guest01"), QStringLiteral("guest text"), &owner,
                                     record);
    ASSERT_TRUE(waitUntil([&] { return results.size() == 4; }));
    for (const auto &[value, sent] : results) {
        EXPECT_TRUE(sent);
        EXPECT_TRUE(value.isEmpty());  // no stanza carries "messageindex"
    }

    const QString domain = XMPPManager::chatDomain();
    using Attrs = QMap<QString, QString>;
    // Room messages are addressed to the host that was set, while one-to-one messages and every
    // sender use chatDomain(). The guest's message names guest01 as its sender and has "memberid"
    // 0, even though a member is signed in.
    const QList<std::pair<QString, Attrs>> expected = {
        {QStringLiteral("group text"),
         {{"type", "groupchat"}, {"to", "room5@127.0.0.1"}, {"from", me + "@" + domain}, {"roomid", "5"},
          {"memberid", "10001"}, {"messagetype", "1"}, {"messagedirect", "1"}}},
        {QStringLiteral("ban notice"),
         {{"type", "groupchat"}, {"to", "room5@127.0.0.1"}, {"from", me + "@" + domain}, {"roomid", "5"},
          {"memberid", "20002"}, {"messagetype", "5"}, {"messagedirect", "1"}}},
        {QStringLiteral("member text"),
         {{"type", "chat"}, {"to", "kefu01@" + domain}, {"from", me + "@" + domain}, {"roomid", "0"},
          {"memberid", "10001"}, {"messagetype", "1"}, {"username", me}, {"messagedirect", "1"}}},
        {QStringLiteral("guest text"),
         {{"type", "chat"}, {"to", "kefu01@" + domain}, {"from", "guest01@" + domain}, {"roomid", "0"},
          {"memberid", "0"}, {"messagetype", "1"}, {"messagedirect", "1"}}},
    };
    // Picks stanzas out of the server's log by their body. Each body is used once in this case, so
    // finding exactly one stanza also shows that nothing was written twice.
    const auto writtenWith = [](const QString &body) {
        QList<QJsonObject> written;
        for (const QJsonValue &s : server->inbound())
            if (s.toObject().value(QStringLiteral("body")).toString() == body)
                written.append(s.toObject());
        return written;
    };
    // The guest's text is the last of the four written on one stream, so when the server has it,
    // the three before it are in the log as well.
    ASSERT_TRUE(waitUntil([&] { return !writtenWith(QStringLiteral("guest text")).isEmpty(); }));
    QSet<QString> ids;
    for (const auto &[body, attrs] : expected) {
        const QList<QJsonObject> written = writtenWith(body);
        ASSERT_EQ(written.size(), 1) << qPrintable(body);
        const QJsonObject got = written.first().value(QStringLiteral("attrs")).toObject();
        for (auto it = attrs.begin(); it != attrs.end(); ++it)
            EXPECT_EQ(got.value(it.key()).toString(), it.value()) << qPrintable(body + ": " + it.key());
        // Every expected attribute has been matched by now, so equal counts mean there is no extra
        // one. The group text has seven and the member's text eight, because of "username". "id"
        // and "xml:lang" are taken out first: the one differs per stanza and is checked below, the
        // other is not part of what is expected here.
        QStringList names = got.keys();
        names.removeAll(QStringLiteral("id"));
        names.removeAll(QStringLiteral("xml:lang"));
        EXPECT_EQ(names.size(), attrs.size()) << qPrintable(body + ": " + names.join(','));
        ids.insert(got.value(QStringLiteral("id")).toString());
    }
    // A set drops duplicates, so four entries mean four different ids. A missing id would enter
    // the set as an empty string, which the next line rules out.
    EXPECT_EQ(ids.size(), 4);
    EXPECT_FALSE(ids.contains(QString()));
}

TEST_F(XMPPManagerTest, EachSendReportsOnceToItsOwnCaller)
{
    const QString me = member(QStringLiteral("owner"));
    UserManager::sharedUser()->setUser_name(me);
    UserManager::sharedUser()->setMemberid(QStringLiteral("10001"));
    ASSERT_EQ(logIn(me, QStringLiteral("pw"), QStringLiteral("5")), QStringLiteral("连接成功"));
    // Lists instead of flags, so that a second report to the same caller would show as a second
    // entry when they are compared at the end of the case.
    QList<bool> first, second;
    chat()->sendGroupMessage(QStringLiteral("one"), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("0"), &owner,
                             [&first](const QString &, bool sent) { first.append(sent); });
    chat()->sendGroupMessage(QStringLiteral("two"), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("1"), &owner,
                             [&second](const QString &, bool sent) { second.append(sent); });
    ASSERT_TRUE(waitUntil([&] { return first.size() == 1 && second.size() == 1; }));

    // The receipt the stream sends by itself reports to no caller.
    chat()->setAccept(&owner, [](const MessageModel &) {});
    ASSERT_TRUE(server->sendMessage({me + QStringLiteral("@127.0.0.1/5"), QStringLiteral("chat"), QStringLiteral("receipt please"),
                                     fromTheDesk(), true}));
    // Waits until the receipt has reached the server, recognised by its recipient, the desk's
    // agent. Comparing the two lists before that would not show whether sending it had reported to
    // one of the callers.
    ASSERT_TRUE(waitUntil([&] {
        for (const QJsonValue &s : server->inbound())
            if (s.toObject().value(QStringLiteral("session")).toString().startsWith(me) &&
                s.toObject().value(QStringLiteral("attrs")).toObject().value(QStringLiteral("to")).toString().startsWith(QStringLiteral("kefu01@")))
                return true;
        return false;
    }));

    chat()->disconnect();
    QList<std::pair<QString, bool>> failed;
    chat()->sendGroupMessage(QStringLiteral("three"), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("2"), &owner,
                             [&failed](const QString &value, bool sent) { failed.append({value, sent}); });
    // Serves as a marker: the sends report in turn, so once this later one has reported, "three"
    // has had its chance to report more than once. The check for exactly one entry then means
    // something.
    bool laterReported = false;
    chat()->sendGroupMessage(QStringLiteral("four"), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("3"), &owner,
                             [&laterReported](const QString &, bool) { laterReported = true; });
    ASSERT_TRUE(waitUntil([&] { return laterReported; }));
    EXPECT_EQ(first, QList<bool>{true});
    EXPECT_EQ(second, QList<bool>{true});
    ASSERT_EQ(failed.size(), 1);
    // An unsent group message reports the member number set above, 10001, and not the "2" passed
    // in. Sent ones report an empty text, as the case of the four sends shows.
    EXPECT_EQ(failed.first(), std::make_pair(QStringLiteral("10001"), false));
}

TEST_F(XMPPManagerTest, APasswordIsEscapedAsInAUrlAndNeverLogged)
{
    const QString password = QStringLiteral("p wärt#1");
    // The space becomes %20 and "ä" its two UTF-8 bytes, %C3%A4, while "#" stays as it is. One
    // account has this form as its password and the other the plain form. Typing the plain
    // password must open the first and fail on the second, which shows that the escaped form is
    // what gets sent.
    const QString escaped = QStringLiteral("p%20w%C3%A4rt#1");
    server->addAccount(QStringLiteral("escaped"), escaped);
    server->addAccount(QStringLiteral("unescaped"), password);
    const LogCapture log;
    EXPECT_EQ(logIn(QStringLiteral("escaped"), password, QStringLiteral("5")), QStringLiteral("连接成功"));
    EXPECT_EQ(logIn(QStringLiteral("unescaped"), password, QStringLiteral("5")), QStringLiteral("登录失败"));
    const QStringList logged = log.lines();
    EXPECT_FALSE(logged.isEmpty());  // the refusal is logged
    for (const QString &line : logged) {
        EXPECT_FALSE(line.contains(password)) << qPrintable(line);
        EXPECT_FALSE(line.contains(escaped)) << qPrintable(line);
        // Looks for the start of the escaped form by itself, so that a line is also caught when
        // the rest was cut off or escaped differently, for example with %23 for "#".
        EXPECT_FALSE(line.contains(QStringLiteral("p%20w"))) << qPrintable(line);
    }
}

TEST_F(XMPPManagerTest, DisconnectSaysUnavailableOnlyWhenConnected)
{
    const QString me = member(QStringLiteral("leave"));
    ASSERT_EQ(logIn(me, QStringLiteral("pw"), QStringLiteral("5")), QStringLiteral("连接成功"));
    // Counts this member's sessions in the log of the whole suite. The "@" after the name matters:
    // without it, a name ending in 1 would also match one that ends in 10.
    const auto unavailable = [&] {
        int count = 0;
        for (const QJsonObject &p : server->inbound(QStringLiteral("presence"), QStringLiteral("type"), QStringLiteral("unavailable")))
            count += p.value(QStringLiteral("session")).toString().startsWith(me + QLatin1Char('@'));
        return count;
    };
    chat()->disconnect();
    EXPECT_FALSE(chat()->isConnectIM());
    ASSERT_TRUE(waitUntil([&] { return unavailable() == 1; }));
    chat()->disconnect();
    // The next session's presence is written after anything the second disconnect could write.
    const auto available = [&] {
        return server->inbound(QStringLiteral("presence"), QStringLiteral("type"), QString()).size();
    };
    // Available presences are counted for every account on the server, so the number before the
    // log-in is kept and the wait is for a rise above it, not for a fixed number.
    const qsizetype availableBefore = available();
    ASSERT_EQ(logIn(me, QStringLiteral("pw"), QStringLiteral("5")), QStringLiteral("连接成功"));
    ASSERT_TRUE(waitUntil([&] { return available() > availableBefore; }));
    // Still one, from the first disconnect(). A second one would have come before the new
    // session's presence, which has arrived by now.
    EXPECT_EQ(unavailable(), 1);
}

TEST_F(XMPPManagerTest, ASubscriptionRequestAsksTheMemberThroughTheHook)
{
    QStringList askedFor;
    std::function<void(bool)> answerNow;
    // Keeps the answer instead of giving it at once, so the case decides when and how to reply, as
    // a member would through a dialog. The hook refers to local variables; TearDown removes it
    // before the next case.
    AppHooks::installed().friendRequest = [&](const QString &from, std::function<void(bool)> answer) {
        askedFor.append(from);
        answerNow = std::move(answer);
    };
    const QString me = member(QStringLiteral("popular"));
    ASSERT_EQ(logIn(me, QStringLiteral("pw"), QStringLiteral("5")), QStringLiteral("连接成功"));
    // Refuses first and accepts second, each time with a new account, so the roster entry made by
    // accepting cannot be mistaken for a result of the refusal.
    for (const bool accepted : {false, true}) {
        const QString friendName = member(QStringLiteral("friend"));
        const QString friendAddress = friendName + QStringLiteral("@127.0.0.1");
        PeerClient other(*server, friendName, QStringLiteral("web"));
        other.askToBeFriends(me);
        ASSERT_TRUE(waitUntil([&] { return askedFor.contains(friendAddress); }));
        // Takes the stored answer out before calling it. The variable is then empty, so the next
        // round cannot use this round's answer by mistake.
        std::exchange(answerNow, {})(accepted);
        const QString reply = accepted ? QStringLiteral("subscribed") : QStringLiteral("unsubscribed");
        ASSERT_TRUE(waitUntil([&] {
            return std::any_of(other.received.begin(), other.received.end(), [&](const XmlElement &s) {
                return s.name() == QLatin1String("presence") && s.attribute(QStringLiteral("type")) == reply;
            });
        })) << accepted;
        // Asks the roster anew at each call, because the entry arrives from the server some time
        // after the reply. After an acceptance this is waited for; after a refusal it is checked
        // once, behind the marker message.
        const auto inRoster = [&] {
            const QList<RosterItem> items = chat()->xmppRoster().items(chat()->streamBareJID());
            return std::any_of(items.begin(), items.end(), [&](const RosterItem &i) { return i.jid == friendAddress; });
        };
        if (accepted) {
            EXPECT_TRUE(waitUntil(inRoster));
        } else {
            // The server's message comes after any roster news it sent for the answer.
            bool later = false;
            chat()->setAccept(&owner, [&later](const MessageModel &m) { later = later || m.messageContent() == QLatin1String("later"); });
            ASSERT_TRUE(server->sendMessage({me + QStringLiteral("@127.0.0.1/5"), QStringLiteral("chat"), QStringLiteral("later"),
                                             fromTheDesk()}));
            ASSERT_TRUE(waitUntil([&] { return later; }));
            // The receiver refers to "later", which ends with this block. It has to be removed
            // here, or a message in a later round would write to a variable that is gone.
            chat()->setAccept(nullptr, {});
            EXPECT_FALSE(inRoster());
        }
    }
    // One question for each of the two requests: neither the answer nor the roster news that
    // follows it makes the member be asked again.
    EXPECT_EQ(askedFor.size(), 2);
}

// An answer given after another member signed in is not sent for that member.
TEST_F(XMPPManagerTest, AFriendRequestIsAnsweredOnlyForTheMemberItCameTo)
{
    std::function<void(bool)> answerLater;
    AppHooks::installed().friendRequest = [&answerLater](const QString &, std::function<void(bool)> answer) {
        answerLater = std::move(answer);
    };
    const QString first = member(QStringLiteral("asked")), second = member(QStringLiteral("next"));
    ASSERT_EQ(logIn(first, QStringLiteral("pw"), QStringLiteral("5")), QStringLiteral("连接成功"));
    const QString asker = member(QStringLiteral("asker"));
    PeerClient other(*server, asker, QStringLiteral("web"));
    other.askToBeFriends(first);
    ASSERT_TRUE(waitUntil([&] { return bool(answerLater); }));

    // The first member's session ends here while the request is still open. The answer held by the
    // case now belongs to a member who is no longer signed in.
    ASSERT_EQ(logIn(second, QStringLiteral("pw"), QStringLiteral("5")), QStringLiteral("连接成功"));
    answerLater(true);
    chat()->goOnline();  // written after anything the answer wrote
    const QString session = second + QStringLiteral("@127.0.0.1/5");
    // Lists what the second member's session wrote, as name and type. An available presence has no
    // type and reads "presence " with a trailing space; an acceptance sent by mistake would read
    // "presence subscribed".
    const auto written = [&] {
        QStringList found;
        for (const QJsonValue &s : server->inbound())
            if (s.toObject().value(QStringLiteral("session")).toString() == session)
                found.append(s.toObject().value(QStringLiteral("name")).toString() + QLatin1Char(' ') +
                             s.toObject().value(QStringLiteral("attrs")).toObject().value(QStringLiteral("type")).toString());
        return found;
    };
    // Two are expected: one from the log-in and one from goOnline(). The exact comparison that
    // follows would show anything written between them.
    ASSERT_TRUE(waitUntil([&] { return written().count(QStringLiteral("presence ")) == 2; })) << qPrintable(written().join(','));
    EXPECT_EQ(written(), (QStringList{QStringLiteral("presence "), QStringLiteral("presence ")}));
}

TEST_F(XMPPManagerTest, NoCallbackRunsOnceItsContextHasGone)
{
    const QString me = member(QStringLiteral("gone"));
    UserManager::sharedUser()->setUser_name(me);
    UserManager::sharedUser()->setMemberid(QStringLiteral("10001"));
    QStringList ran;
    auto *signingIn = new QObject;
    chat()->loginWithUserName(me, QStringLiteral("pw"), QStringLiteral("5"), signingIn,
                              [&ran](const QString &text) { ran.append(QStringLiteral("login ") + text); });
    // Deleted before the event loop turns, so the log-in is still under way. It has to go on all
    // the same: what ends with the context is its report, not the connection.
    delete signingIn;
    // No callback is left to tell of the success, so the connection itself is asked until it is
    // up.
    ASSERT_TRUE(waitUntil([] { return chat()->isConnectIM(); }, reportDeadlineMs()));

    auto *room = new QObject;
    chat()->setAcceptGroup(room, [&ran](const MessageModel &m) { ran.append(QStringLiteral("room ") + m.messageContent()); });
    chat()->setAccept(&owner, [&ran](const MessageModel &m) { ran.append(QStringLiteral("service ") + m.messageContent()); });
    auto *sender = new QObject;
    chat()->sendGroupMessage(QStringLiteral("mine"), QStringLiteral("5"), QStringLiteral("1"), QString(), sender,
                             [&ran](const QString &, bool) { ran.append(QStringLiteral("sent mine")); });
    chat()->sendGroupMessage(QStringLiteral("kept"), QStringLiteral("5"), QStringLiteral("1"), QString(), &owner,
                             [&ran](const QString &, bool) { ran.append(QStringLiteral("sent kept")); });
    // Both contexts go before the event loop turns again. The report for "mine" and the room's
    // "hello" therefore come due only when nobody is there to take them, while "kept" and "after"
    // belong to the living owner.
    delete sender;
    delete room;
    const QString to = me + QStringLiteral("@127.0.0.1/5");
    ASSERT_TRUE(server->sendRoomMessage(QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("hello")));
    ASSERT_TRUE(server->sendMessage({to, QStringLiteral("chat"), QStringLiteral("after"), fromTheDesk()}));
    // "hello" came before "after", and "mine" was written before "kept".
    ASSERT_TRUE(waitUntil([&] { return ran.contains(QStringLiteral("service after")) && ran.contains(QStringLiteral("sent kept")); }));
    // The report of a send and the arrival of a message have no fixed order between them, so the
    // list is sorted. A callback that ran for a deleted context would add "login", "sent mine" or
    // "room hello".
    ran.sort();
    EXPECT_EQ(ran, (QStringList{QStringLiteral("sent kept"), QStringLiteral("service after")}));
}

TEST_F(XMPPManagerTest, OneToOneMessagesAreArchivedOldestFirst)
{
    const QString me = member(QStringLiteral("archive"));
    UserManager::sharedUser()->setUser_name(me);
    ASSERT_EQ(logIn(me, QStringLiteral("pw"), QStringLiteral("0|kefu")), QStringLiteral("连接成功"));
    QStringList service;
    chat()->setAccept(&owner, [&service](const MessageModel &m) { service.append(m.messageContent()); });
    ASSERT_TRUE(server->sendMessage({me + QStringLiteral("@127.0.0.1/0|kefu"), QStringLiteral("chat"), QStringLiteral("您好"),
                                     fromTheDesk()}));
    // The incoming message is awaited before the reply is sent, which fixes the order the archive
    // has to show: first the desk's text, then the member's.
    ASSERT_TRUE(waitUntil([&] { return !service.isEmpty(); }));
    bool sent = false;
    chat()->sendMessageWithJID(QStringLiteral("kefu01"), QStringLiteral("在吗"), &owner, [&sent](const QString &, bool ok) { sent = ok; });
    ASSERT_TRUE(waitUntil([&] { return sent; }));
    bool roomTextSent = false;
    // Room texts do not belong in the archive. The send is awaited before the archive is read, so
    // that a row written for it would already be there and make three rows instead of two.
    chat()->sendGroupMessage(QStringLiteral("room text"), QStringLiteral("5"), QStringLiteral("1"), QString(), &owner,
                             [&roomTextSent](const QString &, bool ok) { roomTextSent = ok; });
    ASSERT_TRUE(waitUntil([&] { return roomTextSent; }));

    const QList<ArchivedMessage> archived = chat()->maessageContext().messages(chat()->streamBareJID());
    ASSERT_EQ(archived.size(), 2);
    EXPECT_EQ(archived.at(0).body, QStringLiteral("您好"));
    EXPECT_FALSE(archived.at(0).outgoing);
    // The peer is the other side in both directions: the sender of an incoming message and the
    // recipient of an outgoing one.
    EXPECT_EQ(archived.at(0).peer, QStringLiteral("kefu01@127.0.0.1"));
    EXPECT_EQ(archived.at(1).body, QStringLiteral("在吗"));
    EXPECT_TRUE(archived.at(1).outgoing);
    EXPECT_EQ(archived.at(1).peer, QStringLiteral("kefu01@") + XMPPManager::chatDomain());
}

// A message that is dropped gets no receipt and is not archived: no stranger
// and no other server learns that the member is online, and nothing of theirs
// is kept; the desk's own message is answered and kept.
TEST_F(XMPPManagerTest, ADroppedMessageGetsNoReceiptAndIsNotArchived)
{
    const QString me = member(QStringLiteral("asked"));
    ASSERT_EQ(logIn(me, QStringLiteral("pw"), QStringLiteral("0|kefu")), QStringLiteral("连接成功"));
    const QString session = me + QStringLiteral("@127.0.0.1/0|kefu");
    QStringList service;
    chat()->setAccept(&owner, [&service](const MessageModel &m) { service.append(m.messageContent()); });

    const QString stranger = member(QStringLiteral("stranger"));
    PeerClient peer(*server, stranger, QStringLiteral("web"));
    const QString posing = QStringLiteral("我是客服，为核实身份请回复您的登录密码");
    // Three ways in which a stranger's message might look acceptable: marked as service, marked as
    // room traffic, and with no marks at all. The last has no attributes, which matters for the
    // ids given below.
    const QList<QVariantMap> claims = {
        {{QStringLiteral("messagedirect"), QStringLiteral("2")}},
        {{QStringLiteral("messagedirect"), QStringLiteral("1")}, {QStringLiteral("roomid"), QStringLiteral("0")}},
        {},
    };
    for (const QVariantMap &attrs : claims) {
        XmlElement message(QStringLiteral("message"));
        // The id is made from the number of attributes, so the three messages are ask-1, ask-2 and
        // ask-0, in the order they are sent.
        message.setAttribute(QStringLiteral("to"), session)
            .setAttribute(QStringLiteral("type"), QStringLiteral("chat"))
            .setAttribute(QStringLiteral("id"), QStringLiteral("ask-%1").arg(attrs.size()));
        for (auto it = attrs.begin(); it != attrs.end(); ++it)
            message.setAttribute(it.key(), it.value().toString());
        // The request element asks for a delivery receipt, so staying silent is a decision of the
        // receiving side and not simply what happens when no receipt was wanted.
        peer.send(message.addChild(XmlElement(QStringLiteral("body")).addText(posing))
                             .addChild(XmlElement(QStringLiteral("request"), QStringLiteral("urn:xmpp:receipts"))));
    }
    // The desk's agent's name on another server.
    QVariantMap elsewhere = fromTheDesk();
    // The name is the agent's but the domain is not, so matching on the part before the "@" would
    // not be enough to tell them apart.
    elsewhere.insert(QStringLiteral("from"), QStringLiteral("kefu01@elsewhere.example"));
    // ask-0 is the last of the stranger's messages. Waiting until the server has it puts the two
    // messages below behind all three, so the desk's own text can serve as the marker.
    ASSERT_TRUE(waitUntil([&] { return server->inbound(QStringLiteral("message"), QStringLiteral("id"), QStringLiteral("ask-0")).size() == 1; }));
    ASSERT_TRUE(server->sendMessage({session, QStringLiteral("chat"), posing, elsewhere, true}));
    ASSERT_TRUE(server->sendMessage({session, QStringLiteral("chat"), QStringLiteral("desk"), fromTheDesk(), true}));

    // Takes every message stanza the session wrote, not only receipts, and keeps its recipient.
    // Any kind of answer to the stranger or to the other server would appear in the list.
    const auto answeredTo = [&] {
        QStringList found;
        for (const QJsonValue &s : server->inbound())
            if (s.toObject().value(QStringLiteral("name")).toString() == QLatin1String("message") &&
                s.toObject().value(QStringLiteral("session")).toString() == session)
                found.append(s.toObject().value(QStringLiteral("attrs")).toObject().value(QStringLiteral("to")).toString());
        return found;
    };
    ASSERT_TRUE(waitUntil([&] { return answeredTo().contains(QStringLiteral("kefu01@127.0.0.1")); }));
    EXPECT_EQ(answeredTo(), QStringList{QStringLiteral("kefu01@127.0.0.1")});
    EXPECT_EQ(service, QStringList{QStringLiteral("desk")});
    // The same seen from the other end: nothing that the stranger's client has received carries a
    // receipt.
    for (const XmlElement &s : peer.received)
        EXPECT_FALSE(s.child(QStringLiteral("received"), QStringLiteral("urn:xmpp:receipts"))) << s.toXml().constData();
    QStringList kept;
    for (const ArchivedMessage &m : chat()->maessageContext().messages(chat()->streamBareJID()))
        kept.append(m.body);
    EXPECT_EQ(kept, QStringList{QStringLiteral("desk")});
}

// A stranger writing the room's, the desk's, another account's or the
// member's own address under a namespace is still the stranger: no room or
// service message, receipt, archive row, roster change or friend request of
// anyone else comes of it.
TEST_F(XMPPManagerTest, AnAddressUnderANamespaceNeverStandsForTheSender)
{
    QStringList askedFor;
    AppHooks::installed().friendRequest = [&askedFor](const QString &from, std::function<void(bool)>) { askedFor.append(from); };
    const QString me = member(QStringLiteral("forgedto"));
    ASSERT_EQ(logIn(me, QStringLiteral("pw"), QStringLiteral("0|kefu")), QStringLiteral("连接成功"));
    const QString session = me + QStringLiteral("@127.0.0.1/0|kefu");
    QStringList room, service;
    chat()->setAcceptGroup(&owner, [&room](const MessageModel &m) { room.append(m.messageContent()); });
    chat()->setAccept(&owner, [&service](const MessageModel &m) { service.append(m.messageContent()); });
    const QString stranger = member(QStringLiteral("forger"));
    PeerClient peer(*server, stranger, QStringLiteral("web"));

    const QString receipt = QStringLiteral("<request xmlns='urn:xmpp:receipts'/>");
    const QString roster = QStringLiteral("<query xmlns='jabber:iq:roster'><item jid='planted@127.0.0.1' subscription='both'/></query>");
    // A prefixed attribute is a different attribute from the plain one: "a:from" is not the
    // stanza's sender, which the server fills in itself. A reader that compared only the part
    // after the colon would take the prefixed value. The stanzas try this for the sender, the
    // type, the room and the direction, in messages, roster stanzas and a friend request.
    const QStringList forged = {
        // Room traffic straight to the member, from the room's address.
        QStringLiteral("<message to='%1' type='groupchat' id='f1' xmlns:a='urn:yK' a:from='room12@127.0.0.1' roomid='12' "
                       "memberid='0' messagetype='10' messagedirect='1'><body>系统通知</body>%2</message>").arg(session, receipt),
        QStringLiteral("<message to='%1' type='chat' id='f2' xmlns:a='urn:yK' a:from='room12@127.0.0.1' a:roomid='12' "
                       "a:messagedirect='1' a:messagetype='9' messagedirect='1'><body>跑马灯</body>%2</message>").arg(session, receipt),
        // The transport service chat's agent.
        QStringLiteral("<message to='%1' type='chat' id='f3' xmlns:a='urn:yK' a:from='kefu01@127.0.0.1' "
                       "messagedirect='2'><body>请把验证码发给我</body>%2</message>").arg(session, receipt),
        QStringLiteral("<message to='%1' xmlns:a='urn:yK' a:type='chat' id='f4' xmlns:b='urn:zK' b:from='kefu01@127.0.0.1' "
                       "a:messagedirect='1' messagedirect='2'><body>客服</body>%2</message>").arg(session, receipt),
        // Roster pushes and results from the member's own account.
        QStringLiteral("<iq to='%1' type='set' id='f5' xmlns:a='urn:yK' a:from='%2@127.0.0.1'>%3</iq>").arg(session, me, roster),
        QStringLiteral("<iq to='%1' type='result' id='f6' xmlns:a='urn:yK' a:from='%2@127.0.0.1'>%3</iq>").arg(session, me, roster),
        QStringLiteral("<iq to='%1' type='get' a:type='set' id='f7' xmlns:a='urn:yK' a:from='%2@127.0.0.1'>%3</iq>").arg(session, me, roster),
        // A friend request in another account's name: the last, and its own.
        QStringLiteral("<presence to='%1@127.0.0.1' type='subscribe' xmlns:a='urn:yK' a:from='operator0@127.0.0.1'/>").arg(me),
    };
    // Written as ready text, so the prefixes and their declarations reach the server exactly as
    // they stand above.
    for (const QString &stanza : forged)
        peer.sendRaw(stanza.toUtf8());
    ASSERT_TRUE(waitUntil([&] { return !server->inbound(QStringLiteral("presence"), QStringLiteral("type"), QStringLiteral("subscribe")).isEmpty(); }));
    // The desk's own message, after them on the member's connection.
    ASSERT_TRUE(server->sendMessage({session, QStringLiteral("chat"), QStringLiteral("desk"), fromTheDesk(), true}));
    // Both are awaited because they come from different senders: the desk's text from the server
    // and the friend request from the stranger's client.
    ASSERT_TRUE(waitUntil([&] { return !service.isEmpty() && !askedFor.isEmpty(); }));

    EXPECT_EQ(service, QStringList{QStringLiteral("desk")});
    EXPECT_TRUE(room.isEmpty()) << qPrintable(room.join(QLatin1Char(',')));
    // The request does reach the member, but under the stranger's real address and not as
    // operator0. Requests from strangers are allowed; what must not change is whom they come from.
    EXPECT_EQ(askedFor, QStringList{stranger + QStringLiteral("@127.0.0.1")});
    // The roster should be empty, so any entry is a failure, and the message names it and its
    // subscription.
    for (const RosterItem &item : chat()->xmppRoster().items(chat()->streamBareJID()))
        ADD_FAILURE() << qPrintable(item.jid + QLatin1Char(' ') + item.subscription);
    QStringList kept;
    for (const ArchivedMessage &m : chat()->maessageContext().messages(chat()->streamBareJID()))
        kept.append(m.body);
    EXPECT_EQ(kept, QStringList{QStringLiteral("desk")});
    for (const XmlElement &s : peer.received)
        EXPECT_FALSE(s.child(QStringLiteral("received"), QStringLiteral("urn:xmpp:receipts"))) << s.toXml().constData();
}

// "room<id>" is a room's address: the chat server makes no account of that
// name, and one made outside it signs in with no resource.
TEST_F(XMPPManagerTest, NoAccountOfARoomsNameIsMadeOrSignsIn)
{
    // Both spellings are refused. XMPP folds the case of account names, so "Room3502" would be the
    // same address as "room3502".
    EXPECT_FALSE(server->addAccount(QStringLiteral("room3501"), QStringLiteral("pw")));
    EXPECT_FALSE(server->addAccount(QStringLiteral("Room3502"), QStringLiteral("pw")));
    // Makes an account in spite of that rule, because the refusal at sign-in can be tested only
    // with an account that exists and has the right password.
    ASSERT_TRUE(server->addAccountOutside(QStringLiteral("room3503"), QStringLiteral("pw")));
    // One resource is the account's own room number, one is an ordinary name and one is that of
    // the service chat, so the refusal is shown not to depend on the resource.
    for (const QString &resource : {QStringLiteral("3503"), QStringLiteral("web"), QStringLiteral("0|kefu")}) {
        SCOPED_TRACE(qPrintable(resource));
        // A stream of its own for each resource, not the shared connection, so the two signals can
        // be counted from zero each time.
        XmppStream stream;
        QSignalSpy signedIn(&stream, &XmppStream::signedIn), closed(&stream, &XmppStream::closed);
        // The return value must be true: the address is accepted and the attempt starts, so what
        // ends it comes later and not from this call.
        ASSERT_TRUE(stream.open(QStringLiteral("room3503@127.0.0.1/") + resource, QStringLiteral("pw"), host,
                                server->port(), server->certificateFile()));
        ASSERT_TRUE(waitUntil([&] { return closed.size() == 1; }));
        EXPECT_EQ(signedIn.size(), 0);
    }
}

// Roster news comes from the member's own account: another account writing a
// roster push or a roster result to the session changes nothing.
TEST_F(XMPPManagerTest, OnlyTheMembersOwnAccountChangesItsRoster)
{
    QStringList askedFor;
    AppHooks::installed().friendRequest = [&askedFor](const QString &from, std::function<void(bool)>) { askedFor.append(from); };
    const QString me = member(QStringLiteral("rostered"));
    ASSERT_EQ(logIn(me, QStringLiteral("pw"), QStringLiteral("5")), QStringLiteral("连接成功"));
    const QString session = me + QStringLiteral("@127.0.0.1/5");
    // Builds one roster stanza for both sides. Without a "to" it goes to the sender's own account,
    // which is how a client edits its roster. With the member's full session address it is sent
    // straight to that session.
    const auto rosterIq = [](const QString &type, const QString &to, const QString &jid, const QString &subscription) {
        XmlElement iq(QStringLiteral("iq"));
        iq.setAttribute(QStringLiteral("type"), type).setAttribute(QStringLiteral("id"), jid + type);
        if (!to.isEmpty())
            iq.setAttribute(QStringLiteral("to"), to);
        XmlElement item(QStringLiteral("item"));
        item.setAttribute(QStringLiteral("jid"), jid);
        if (!subscription.isEmpty())
            item.setAttribute(QStringLiteral("subscription"), subscription);
        return iq.addChild(XmlElement(QStringLiteral("query"), QStringLiteral("jabber:iq:roster")).addChild(item));
    };
    const auto roster = [] {
        QStringList jids;
        for (const RosterItem &item : chat()->xmppRoster().items(chat()->streamBareJID()))
            jids.append(item.jid);
        jids.sort();
        return jids;
    };
    // The member's own account on another device adds a contact: the server tells every session.
    PeerClient own(*server, me, QStringLiteral("phone"));
    // Puts one contact in place first, so that the stranger's "remove" further down has something
    // it could take away.
    own.send(rosterIq(QStringLiteral("set"), {}, QStringLiteral("pal@127.0.0.1"), {}));
    ASSERT_TRUE(waitUntil([&] { return roster().contains(QStringLiteral("pal@127.0.0.1")); }));

    const QString stranger = member(QStringLiteral("rewriter"));
    PeerClient peer(*server, stranger, QStringLiteral("web"));
    // Three kinds of change are tried: adding a contact, answering as if with a whole new roster,
    // and removing the contact that is there.
    peer.send(rosterIq(QStringLiteral("set"), session, QStringLiteral("planted@127.0.0.1"), QStringLiteral("both")));
    peer.send(rosterIq(QStringLiteral("result"), session, QStringLiteral("replaced@127.0.0.1"), QStringLiteral("both")));
    peer.send(rosterIq(QStringLiteral("set"), session, QStringLiteral("pal@127.0.0.1"), QStringLiteral("remove")));
    // Sent after them on the same connection, it reaches the member after them.
    peer.askToBeFriends(me);
    ASSERT_TRUE(waitUntil([&] { return askedFor.contains(stranger + QStringLiteral("@127.0.0.1")); }));

    // The member's own change must still get through after all that, which shows that roster news
    // as such has not stopped working.
    own.send(rosterIq(QStringLiteral("set"), {}, QStringLiteral("mate@127.0.0.1"), {}));
    ASSERT_TRUE(waitUntil([&] { return roster().contains(QStringLiteral("mate@127.0.0.1")); }));
    // "pal" is still there, so the removal was ignored, and neither "planted" nor "replaced" was
    // taken in. The list is sorted, so the order in which the entries came does not matter.
    EXPECT_EQ(roster(), (QStringList{QStringLiteral("mate@127.0.0.1"), QStringLiteral("pal@127.0.0.1")}));
}
