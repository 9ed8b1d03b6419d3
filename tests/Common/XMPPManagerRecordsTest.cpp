#include "Common/AppState.h"
#include "Common/UserManager.h"
#include "platform/chat/XmlElement.h"
#include "platform/core/AppDataFolder.h"
#include "tests/Common/ChatLogIn.h"
#include "tests/Common/XMPPManagerFixture.h"
#include "tests/fixtures/prosody/PeerClient.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>

// What the chat connection answers and keeps: receipts, the archive and the roster.

using chat_testing::logIn;
using testing_support::waitUntil;

namespace {

using XMPPManagerRecordsTest = XMPPManagerFixture;

const QString receiptsNs = QStringLiteral("urn:xmpp:receipts");

// The receipts a session wrote: each receipt's "to".
QStringList receiptsFrom(const ProsodyFixture &server, const QString &session)
{
    QStringList found;
    for (const QJsonValue &value : server.inbound()) {
        const QJsonObject s = value.toObject();
        if (s.value(QStringLiteral("name")).toString() == QLatin1String("message") &&
            s.value(QStringLiteral("session")).toString() == session && s.value(QStringLiteral("body")).isNull() &&
            s.value(QStringLiteral("children")).toInt() == 1)
            found.append(s.value(QStringLiteral("attrs")).toObject().value(QStringLiteral("to")).toString());
    }
    return found;
}

QStringList archivedBodies()
{
    QStringList bodies;
    for (const ArchivedMessage &m : XMPPManager::sharedManager()->maessageContext().messages(
             XMPPManager::sharedManager()->streamBareJID()))
        bodies.append(m.body);
    return bodies;
}

QStringList rosterJids()
{
    QStringList jids;
    for (const RosterItem &item :
         XMPPManager::sharedManager()->xmppRoster().items(XMPPManager::sharedManager()->streamBareJID()))
        jids.append(item.jid);
    jids.sort();
    return jids;
}

// A roster change the member's own account writes; the server pushes it to every session.
XmlElement rosterSet(const QString &jid, const QString &subscription = {})
{
    XmlElement item(QStringLiteral("item"));
    item.setAttribute(QStringLiteral("jid"), jid);
    if (!subscription.isEmpty())
        item.setAttribute(QStringLiteral("subscription"), subscription);
    return XmlElement(QStringLiteral("iq"))
        .setAttribute(QStringLiteral("type"), QStringLiteral("set"))
        .setAttribute(QStringLiteral("id"), jid + subscription)
        .addChild(XmlElement(QStringLiteral("query"), QStringLiteral("jabber:iq:roster")).addChild(item));
}

}  // namespace

// A message is receipted and archived only once a screen has taken it: with
// no receiver, or one whose screen has gone, the desk learns nothing and
// nothing is kept.
TEST_F(XMPPManagerRecordsTest, AMessageNoScreenTakesGetsNoReceiptAndNoArchiveRow)
{
    const QString me = member(QStringLiteral("untaken"));
    ASSERT_EQ(logIn(me, QStringLiteral("pw"), QStringLiteral("0|kefu")), QStringLiteral("连接成功"));
    const QString session = me + QStringLiteral("@127.0.0.1/0|kefu");
    // The room's text after each of the desk's: once it shows, the desk's was handled.
    QStringList room;
    chat()->setAcceptGroup(&owner, [&room](const MessageModel &m) { room.append(m.messageContent()); });
    const QVariantMap fromRoom{{QStringLiteral("from"), QStringLiteral("room0@127.0.0.1")},
                               {QStringLiteral("roomid"), QStringLiteral("0")},
                               {QStringLiteral("messagetype"), QStringLiteral("1")},
                               {QStringLiteral("messagedirect"), QStringLiteral("1")}};
    const auto fromDeskHandled = [&](const QString &body) {
        return server->sendMessage({session, QStringLiteral("chat"), body, fromTheDesk(), true}) &&
               server->sendMessage({session, QStringLiteral("groupchat"), QStringLiteral("after ") + body, fromRoom}) &&
               waitUntil([&] { return room.contains(QStringLiteral("after ") + body); });
    };
    ASSERT_TRUE(fromDeskHandled(QStringLiteral("no receiver")));
    auto *gone = new QObject;
    QStringList taken;
    chat()->setAccept(gone, [&taken](const MessageModel &m) { taken.append(m.messageContent()); });
    delete gone;
    ASSERT_TRUE(fromDeskHandled(QStringLiteral("screen gone")));
    chat()->setAccept(&owner, [&taken](const MessageModel &m) { taken.append(m.messageContent()); });
    ASSERT_TRUE(fromDeskHandled(QStringLiteral("taken")));

    // Written before the room's text that followed the desk's was shown.
    ASSERT_TRUE(waitUntil([&] { return !receiptsFrom(*server, session).isEmpty(); }));
    EXPECT_EQ(taken, QStringList{QStringLiteral("taken")});
    EXPECT_EQ(receiptsFrom(*server, session), QStringList{QStringLiteral("kefu01@127.0.0.1")});
    EXPECT_EQ(archivedBodies(), QStringList{QStringLiteral("taken")});
}

// The room's messages are shown but never receipted, even when they ask: the
// room is not a member to tell. The desk's message after them still is.
TEST_F(XMPPManagerRecordsTest, TheRoomsMessagesGetNoReceipt)
{
    const QString me = member(QStringLiteral("groupreceipt"));
    ASSERT_EQ(logIn(me, QStringLiteral("pw"), QStringLiteral("5")), QStringLiteral("连接成功"));
    const QString session = me + QStringLiteral("@127.0.0.1/5");
    QStringList room, service;
    chat()->setAcceptGroup(&owner, [&room](const MessageModel &m) {
        if (m.messageType() == QLatin1String("1"))  // not the member's own welcome
            room.append(m.messageContent());
    });
    chat()->setAccept(&owner, [&service](const MessageModel &m) { service.append(m.messageContent()); });
    const QVariantMap fromRoom{{QStringLiteral("from"), QStringLiteral("room5@127.0.0.1")},
                               {QStringLiteral("roomid"), QStringLiteral("5")},
                               {QStringLiteral("messagetype"), QStringLiteral("1")},
                               {QStringLiteral("messagedirect"), QStringLiteral("1")}};
    ASSERT_TRUE(server->sendMessage({session, QStringLiteral("groupchat"), QStringLiteral("room text"), fromRoom, true}));
    ASSERT_TRUE(server->sendMessage({session, QStringLiteral("chat"), QStringLiteral("desk text"), fromTheDesk(), true}));

    ASSERT_TRUE(waitUntil([&] { return !receiptsFrom(*server, session).isEmpty(); }));
    EXPECT_EQ(room, QStringList{QStringLiteral("room text")});
    EXPECT_EQ(service, QStringList{QStringLiteral("desk text")});
    EXPECT_EQ(receiptsFrom(*server, session), QStringList{QStringLiteral("kefu01@127.0.0.1")});
}

// A send that cannot go (no sender address, no recipient address, no
// connection) reports unsent, reaches no one and is not archived as sent.
TEST_F(XMPPManagerRecordsTest, ASendThatCannotGoIsReportedUnsentAndNotArchived)
{
    const QString me = member(QStringLiteral("unsent"));
    UserManager::sharedUser()->setUser_name(me);
    ASSERT_EQ(logIn(me, QStringLiteral("pw"), QStringLiteral("0|kefu")), QStringLiteral("连接成功"));
    QStringList reports;
    const auto report = [&reports](const QString &text) {
        return [&reports, text](const QString &, bool sent) { reports.append(text + (sent ? " sent" : " unsent")); };
    };
    chat()->sendNiMingMessageWithJID(QStringLiteral("kefu01"), QString(), QStringLiteral("no sender"), &owner,
                                     report(QStringLiteral("no sender")));
    chat()->sendMessageWithJID(QString(), QStringLiteral("no recipient"), &owner, report(QStringLiteral("no recipient")));
    chat()->sendMessageWithJID(QStringLiteral("kefu01"), QStringLiteral("written"), &owner,
                               report(QStringLiteral("written")));
    ASSERT_TRUE(waitUntil([&] { return reports.size() == 3; }));
    chat()->disconnect();
    chat()->sendMessageWithJID(QStringLiteral("kefu01"), QStringLiteral("offline"), &owner,
                               report(QStringLiteral("offline")));
    ASSERT_TRUE(waitUntil([&] { return reports.size() == 4; }));

    reports.sort();
    EXPECT_EQ(reports, (QStringList{QStringLiteral("no recipient unsent"), QStringLiteral("no sender unsent"),
                                    QStringLiteral("offline unsent"), QStringLiteral("written sent")}));
    QStringList written;
    for (const QJsonValue &s : server->inbound())
        if (s.toObject().value(QStringLiteral("session")).toString().startsWith(me + QLatin1Char('@')))
            written.append(s.toObject().value(QStringLiteral("body")).toString());
    EXPECT_FALSE(written.contains(QStringLiteral("no sender")));
    EXPECT_FALSE(written.contains(QStringLiteral("no recipient")));
    EXPECT_EQ(archivedBodies(), QStringList{QStringLiteral("written")});
}

// Each conversation keeps its newest 1000 messages: the 1001st pushes out the first.
TEST_F(XMPPManagerRecordsTest, TheArchiveKeepsTheNewestThousandMessagesOfAConversation)
{
    const QString me = member(QStringLiteral("talkative"));
    UserManager::sharedUser()->setUser_name(me);
    ASSERT_EQ(logIn(me, QStringLiteral("pw"), QStringLiteral("0|kefu")), QStringLiteral("连接成功"));
    const QString peer = member(QStringLiteral("listener"));
    int sent = 0;
    for (int i = 1; i <= 1001; ++i)
        chat()->sendMessageWithJID(peer, QString::number(i), &owner, [&sent](const QString &, bool ok) { sent += ok; });
    ASSERT_TRUE(waitUntil([&] { return sent == 1001; }, 120000)) << sent;

    const QStringList kept = archivedBodies();
    ASSERT_EQ(kept.size(), 1000);
    EXPECT_EQ(kept.first(), QStringLiteral("2"));
    EXPECT_EQ(kept.last(), QStringLiteral("1001"));
}

// A contact the member's own account removes on another device leaves the
// roster kept here; the others stay.
TEST_F(XMPPManagerRecordsTest, ARosterPushThatRemovesAContactTakesItOut)
{
    const QString me = member(QStringLiteral("pruned"));
    ASSERT_EQ(logIn(me, QStringLiteral("pw"), QStringLiteral("5")), QStringLiteral("连接成功"));
    PeerClient own(*server, me, QStringLiteral("phone"));
    own.send(rosterSet(QStringLiteral("pal@127.0.0.1")));
    own.send(rosterSet(QStringLiteral("mate@127.0.0.1")));
    ASSERT_TRUE(waitUntil([] { return rosterJids().size() == 2; }));

    own.send(rosterSet(QStringLiteral("pal@127.0.0.1"), QStringLiteral("remove")));
    ASSERT_TRUE(waitUntil([] { return !rosterJids().contains(QStringLiteral("pal@127.0.0.1")); }))
        << qPrintable(rosterJids().join(','));
    EXPECT_EQ(rosterJids(), QStringList{QStringLiteral("mate@127.0.0.1")});
}

namespace {

// Says the first step that did not hold, for the log of the process the case runs in.
int failed(const QString &step)
{
    std::fprintf(stderr, "failed: %s\n", qPrintable(step));
    return 1;
}

// Spoils the stores on disk, then makes the connection, signs in and fills them.
int chatOnSpoiledStores()
{
    const QByteArray garbage(8192, 'x');
    const QStringList stores{QStringLiteral("chat-archive.sqlite"), QStringLiteral("chat-roster.sqlite")};
    for (const QString &name : stores) {
        QFile file(AppDataFolder::file(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(garbage) != garbage.size())
            return failed(QStringLiteral("spoiling ") + name);
    }
    ProsodyFixture server(XMPPManager::chatDomain());
    server.useAsChatServer();
    AppState::shared()->IP = QStringLiteral("127.0.0.1");
    const QString me = QStringLiteral("spoiled");
    server.addAccount(me, QStringLiteral("pw"));
    if (logIn(me, QStringLiteral("pw"), QStringLiteral("0|kefu")) != QStringLiteral("连接成功"))
        return failed(QStringLiteral("log-in"));
    QObject screen;
    QStringList service;
    XMPPManager::sharedManager()->setAccept(&screen,
                                            [&service](const MessageModel &m) { service.append(m.messageContent()); });
    server.sendMessage({me + QStringLiteral("@127.0.0.1/0|kefu"), QStringLiteral("chat"), QStringLiteral("您好"),
                        {{QStringLiteral("from"), QStringLiteral("kefu01@127.0.0.1")}}});
    if (!waitUntil([&] { return !service.isEmpty(); }))
        return failed(QStringLiteral("the desk's message"));
    PeerClient own(server, me, QStringLiteral("phone"));
    own.send(rosterSet(QStringLiteral("pal@127.0.0.1")));
    if (!waitUntil([] { return rosterJids() == QStringList{QStringLiteral("pal@127.0.0.1")}; }))
        return failed(QStringLiteral("the roster: ") + rosterJids().join(','));
    if (archivedBodies() != QStringList{QStringLiteral("您好")})
        return failed(QStringLiteral("the archive: ") + archivedBodies().join(','));
    for (const QString &name : stores) {
        const QStringList aside = QDir(AppDataFolder::path()).entryList({name + QStringLiteral(".damaged-*")}, QDir::Files);
        QFile kept(AppDataFolder::file(aside.value(0)));
        if (aside.size() != 1 || !kept.open(QIODevice::ReadOnly) || kept.readAll() != garbage)
            return failed(name + QStringLiteral(" set aside: ") + aside.join(','));
    }
    return 0;
}

}  // namespace

// The archive and the roster that the connection opens at its making, found
// unreadable on disk, are set aside and made afresh: the desk's message is
// kept and the roster filled. In a process of its own, whose connection is
// made after the files were spoiled.
TEST(XMPPManagerOnSpoiledStores, AStoreThatCannotBeReadAtStartIsSetAsideAndKeepsWhatComesNext)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(chatOnSpoiledStores()), ::testing::ExitedWithCode(0), "");
}
