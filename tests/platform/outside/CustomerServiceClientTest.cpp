// The customer-service client against the chat server and its service desk.
#include "platform/outside/CustomerServiceClient.h"

#include "platform/core/AppDataFolder.h"
#include "platform/core/Keychain.h"
#include "tests/fixtures/prosody/StalledHandshake.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"
#include "tests/platform/outside/CustomerServiceFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <memory>
#include <thread>

using testing_support::waitUntil;
using Message = CustomerServiceClient::Message;

namespace {

using Recorder = CustomerServiceRecorder;

class CustomerServiceClientTest : public CustomerServiceFixture {
protected:
    // A desk account whose log-in is kept in the keychain, as an earlier run
    // that left no store kept it; empty when it cannot be made.
    static QString keptInTheKeychainOnly()
    {
        // A fresh name per call keeps the accounts of earlier cases on the same server out of the
        // way.
        const QString user = unique(QStringLiteral("kept"));
        // The keychain entry is a JSON object with the user and the password, stored under the key
        // that the client reads its kept log-in from.
        const QString secret = QStringLiteral("{\"user\":\"%1\",\"password\":\"pw\"}").arg(user);
        // The keychain is written only once the desk has the account, so a kept log-in always
        // names one that can sign in.
        if (!desk().addAccount(user, QStringLiteral("pw")) ||
            !Keychain::setPassword(QStringLiteral("customerService.login"), secret))
            return {};
        return user;
    }
};

}  // namespace

// Both registerUser() and login() answer with a null string on success and an error text
// otherwise, which is why the checks are on isNull().
TEST_F(CustomerServiceClientTest, SignsUpOnceAndLogsInOnlyWithThePassword)
{
    auto client = started();
    const QString user = unique(QStringLiteral("signup"));
    EXPECT_TRUE(client->registerUser(user, QStringLiteral("secret")).isNull());
    // The refused second registration must not change the password either: the last row below
    // still logs in with the first one.
    EXPECT_EQ(client->registerUser(user, QStringLiteral("other")), QStringLiteral("the user name is taken"));
    EXPECT_FALSE(client->registerUser(QStringLiteral("a b@c"), QStringLiteral("pw")).isNull());

    struct Case {
        const char *name;
        QString user, password;
        bool succeeds;
    };
    // The row that succeeds comes last. The check on isLoggedInBefore() after each row would
    // otherwise see a log-in left by an earlier row.
    const Case cases[] = {
        {"wrong password", user, QStringLiteral("other"), false},
        {"unknown account", unique(QStringLiteral("nobody")), QStringLiteral("secret"), false},
        {"right password", user, QStringLiteral("secret"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString error = client->login(c.user, c.password);
        EXPECT_EQ(error.isNull(), c.succeeds) << qPrintable(error);
        EXPECT_EQ(client->isLoggedInBefore(), c.succeeds);
    }
    EXPECT_EQ(client->currentUsername(), user);
}

TEST_F(CustomerServiceClientTest, LogsInFromAnyThreadWithTheDesksTokenAndLogsOutWithUnbinding)
{
    auto client = started();
    const QString user = unique(QStringLiteral("member"));
    ASSERT_TRUE(desk().addAccount(user, QStringLiteral("pw")));
    EXPECT_FALSE(client->isLoggedInBefore());
    EXPECT_TRUE(client->accessToken().isEmpty());

    // A text that is not null to begin with, so that a log-in that never ran cannot pass for one
    // that succeeded.
    QString error = QStringLiteral("not run");
    // join() blocks this thread, so its event loop does not turn meanwhile and the log-in has to
    // finish without it.
    std::thread worker([&] { error = client->login(user, QStringLiteral("pw")); });
    worker.join();
    ASSERT_TRUE(error.isNull()) << qPrintable(error);
    EXPECT_TRUE(client->isLoggedInBefore());
    EXPECT_EQ(client->currentUsername(), user);
    const QJsonObject visitor = desk().visitor(user);
    EXPECT_EQ(client->accessToken(), visitor.value("token").toString());
    // Two empty strings would also be equal, so the length shows that there is a real token on
    // both sides.
    EXPECT_EQ(client->accessToken().size(), 32);

    // With true the log-out also unbinds the visitor at the desk, which is read back below from
    // the desk's own record.
    EXPECT_TRUE(client->logout(true).isNull());
    EXPECT_FALSE(client->isLoggedInBefore());
    EXPECT_TRUE(client->currentUsername().isEmpty());
    EXPECT_TRUE(client->accessToken().isEmpty());
    EXPECT_TRUE(desk().visitor(user).value("unbound").toBool());
    // Nothing is left to resume.
    EXPECT_FALSE(started()->isLoggedInBefore());
}

// The room chat's handshake with a server that stalls holds up nothing of the service chat.
TEST_F(CustomerServiceClientTest, LogsInWhileTheRoomChatsHandshakeStalls)
{
    // Stays in scope for the whole case, so the stalled handshake is under way before the log-in
    // starts and is still there when it ends.
    StalledHandshake room;
    ASSERT_TRUE(room.stalled);

    auto client = started();
    const QString user = unique(QStringLiteral("beside"));
    ASSERT_TRUE(desk().addAccount(user, QStringLiteral("pw")));
    const QString error = client->login(user, QStringLiteral("pw"));
    EXPECT_TRUE(error.isNull()) << qPrintable(error);
    // The room's stream must still be open and its server still have its client, or the log-in
    // would not have run beside a stalled handshake.
    EXPECT_TRUE(room.stream.isOpen());
    EXPECT_FALSE(room.server.clientLeft());
}

TEST_F(CustomerServiceClientTest, TheLogInIsKeptInTheKeychainOnlyAndNeverLogged)
{
    const QString password = QStringLiteral("a1b2c3");
    // Made before the client, so that the registration and the refused log-in are captured along
    // with the one that succeeds.
    LogCapture log;
    {
        auto client = started();
        const QString user = unique(QStringLiteral("member"));
        ASSERT_TRUE(client->registerUser(user, password).isNull());
        EXPECT_FALSE(client->login(user, QStringLiteral("wrong")).isNull());
        ASSERT_TRUE(client->login(user, password).isNull());
        // A received message gives the client something to store, so the search through the files
        // below has a store to look into.
        ASSERT_TRUE(desk().write(text(user, QStringLiteral("您好"))));
        ASSERT_TRUE(waitUntil([&] { return client->unreadMessagesCount(ServiceDesk::serviceAccount) == 1; }));
    }
    // A missing entry becomes an empty string, which fails the check instead of reading an empty
    // optional.
    EXPECT_TRUE(Keychain::password(QStringLiteral("customerService.login")).value_or(QString()).contains(password));
    QDirIterator files(AppDataFolder::path(), QDir::Files, QDirIterator::Subdirectories);
    // Without this count an empty folder would pass, since the loop would then check nothing.
    int read = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains(password.toUtf8())) << qPrintable(file.fileName());
        ++read;
    }
    EXPECT_GT(read, 0) << "the store is there";
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(password)) << qPrintable(line);
}

TEST_F(CustomerServiceClientTest, ANewClientResumesTheKeptLogInAndHearsTheDeskFromStartUp)
{
    QString user;
    {
        // The first client goes at the end of this block without logging out, so its log-in stays
        // kept for the next one.
        auto first = started();
        user = loggedIn(*first);
    }
    // Declared before the client, which is given a pointer to it: locals go in reverse order, so
    // the recorder outlives the client.
    Recorder recorder;
    auto client = started(&recorder);
    EXPECT_TRUE(client->isLoggedInBefore());
    EXPECT_EQ(client->currentUsername(), user);
    // The kept name is known as soon as the client has started, but the token comes only later, so
    // it is waited for.
    ASSERT_TRUE(waitUntil([&] { return !client->accessToken().isEmpty(); }));
    desk().write(text(user, QStringLiteral("您好")));
    ASSERT_TRUE(waitUntil([&] { return recorder.received.size() == 1; }));
    EXPECT_EQ(recorder.received.first().body.text, QStringLiteral("您好"));
}

// A log-in kept where the client left no store (a start that never used the
// service leaves the keychain unread): the first call that needs it reads it,
// and it signs in; so too when the client starts again before the read has
// answered, whose answer goes with the first start.
TEST_F(CustomerServiceClientTest, AKeptLogInWithoutAStoreIsReadWhenFirstNeededAndSignsInThoughTheClientStartsAgain)
{
    // Each round makes an account of its own and puts it in the keychain in place of the round
    // before, so the name checked below belongs to this round.
    for (const bool startsAgain : {false, true}) {
        SCOPED_TRACE(startsAgain ? "started again before the read answers" : "started once");
        const QString user = keptInTheKeychainOnly();
        ASSERT_FALSE(user.isEmpty());
        auto client = started();
        // Shows that the client has found no store, which is the condition for the kept log-in to
        // be still unread.
        ASSERT_FALSE(client->hasBeenUsed());
        QObject context;
        bool read = false;
        client->whenKeptLoginRead(&context, [&] { read = true; });
        // Before this thread turns again, so that the first start's answer to the waiter is dropped.
        if (startsAgain)
            ASSERT_TRUE(client->initializeSDK(options()).isNull());
        // The callback was registered before any second start and must run all the same, although
        // the answer of the first start's read is dropped.
        ASSERT_TRUE(waitUntil([&] { return read; }));
        EXPECT_TRUE(client->isLoggedInBefore());
        EXPECT_EQ(client->currentUsername(), user);
        // Reading the kept log-in and signing in with it are two steps. The name is there after
        // the first, the desk's token only after the second.
        ASSERT_TRUE(waitUntil([&] { return client->isSignedIn(); }));
        EXPECT_EQ(client->accessToken(), desk().visitor(user).value("token").toString());
    }
}

// A log-in made before anything asked for the kept one is not undone by that
// read coming after it.
TEST_F(CustomerServiceClientTest, ALogInBeforeTheKeptOneIsReadStaysInForce)
{
    // The kept account and the one that logs in differ, so the name and the token at the end tell
    // which of the two is in force.
    const QString kept = keptInTheKeychainOnly();
    ASSERT_FALSE(kept.isEmpty());
    auto client = started();
    const QString user = unique(QStringLiteral("member"));
    ASSERT_TRUE(desk().addAccount(user, QStringLiteral("pw")));
    ASSERT_TRUE(client->login(user, QStringLiteral("pw")).isNull());
    EXPECT_TRUE(client->isSignedIn());
    EXPECT_EQ(client->currentUsername(), user);
    EXPECT_EQ(client->accessToken(), desk().visitor(user).value("token").toString());
}

TEST_F(CustomerServiceClientTest, ALogInInForceConnectsAgainAfterADrop)
{
    Recorder recorder;
    auto client = started(&recorder);
    const QString user = loggedIn(*client);
    ASSERT_EQ(desk().drop(user), 1);
    // Meanwhile the desk keeps what it writes; once back, it arrives.
    ASSERT_TRUE(waitUntil([&] { return desk().visitor(user).value("available").toInt() == 0; }));
    // False because the visitor is not available at this moment, which the wait above makes sure
    // of. The desk holds the text until the client is back.
    EXPECT_FALSE(desk().write(text(user, QStringLiteral("还在吗"))));
    // A lost connection is not a log-out: the log-in stays in force and is what the client
    // connects again with.
    EXPECT_TRUE(client->isLoggedInBefore());
    // Nothing here calls login() again, so the message can arrive only if the client has connected
    // by itself.
    ASSERT_TRUE(waitUntil([&] { return recorder.received.size() == 1; }));
    EXPECT_EQ(recorder.received.first().body.text, QStringLiteral("还在吗"));
}

TEST_F(CustomerServiceClientTest, ThePushDisplayStyleIsTheDesksAndComesWithTheLogIn)
{
    QString user;
    {
        auto first = started();
        user = loggedIn(*first);
        EXPECT_EQ(first->pushOptions().displayStyle, 0);
        ASSERT_TRUE(first->updatePushDisplayStyle(1).isNull());
        EXPECT_EQ(first->pushOptions().displayStyle, 1);
    }
    // Asked of the desk itself, so a style that the first client had merely kept locally would not
    // pass.
    EXPECT_EQ(desk().visitor(user).value("displayStyle").toInt(), 1);
    auto client = started();
    // The style comes with the log-in, so it is compared only after the token shows that the
    // resumed log-in is through.
    ASSERT_TRUE(waitUntil([&] { return !client->accessToken().isEmpty(); }));
    EXPECT_EQ(client->pushOptions().displayStyle, 1);
}

TEST_F(CustomerServiceClientTest, EachKindArrivesWithItsBodyAndExtAndIsStored)
{
    Recorder recorder;
    auto client = started(&recorder);
    const QString user = loggedIn(*client);
    // One row holds what the desk is told to write, followed by what the received message must
    // then contain.
    struct Case {
        const char *name;
        QJsonObject write;
        int kind;
        QString text, remotePath, displayName, address;
        int duration;
        QJsonObject ext;
    };
    const QJsonObject weichat{{"weichat", QJsonObject{{"notification", true}}}};
    // For image, video, voice and file the name is expected both as text and as display name,
    // while a location takes its text from the body. The last row's ext is broken JSON: the
    // message must still arrive, with an empty ext.
    const Case cases[] = {
        {"text with ext", {{"kind", 1}, {"body", "在的"}, {"ext", weichat}}, 1, "在的", {}, {}, {}, 0, weichat},
        {"image", {{"kind", 2}, {"url", "http://127.0.0.1/a.png"}, {"name", "a.png"}}, 2, "a.png",
         "http://127.0.0.1/a.png", "a.png", {}, 0, {}},
        {"video", {{"kind", 3}, {"url", "http://127.0.0.1/v.mp4"}, {"name", "v.mp4"}, {"duration", 12}}, 3, "v.mp4",
         "http://127.0.0.1/v.mp4", "v.mp4", {}, 12, {}},
        {"location", {{"kind", 4}, {"lat", 39.9}, {"lon", 116.4}, {"address", "北京"}, {"body", "位置"}}, 4, "位置", {},
         {}, "北京", 0, {}},
        {"voice", {{"kind", 5}, {"url", "http://127.0.0.1/s.amr"}, {"name", "s.amr"}, {"duration", 3}}, 5, "s.amr",
         "http://127.0.0.1/s.amr", "s.amr", {}, 3, {}},
        {"file", {{"kind", 6}, {"url", "http://127.0.0.1/f.pdf"}, {"name", "f.pdf"}, {"size", 2048}}, 6, "f.pdf",
         "http://127.0.0.1/f.pdf", "f.pdf", {}, 0, {}},
        {"ext that is no object", {{"kind", 1}, {"body", "x"}, {"ext", "[1,2"}}, 1, "x", {}, {}, {}, 0, {}},
    };
    // Numbers the messages: row 0 is m0 at 1700000000000, row 1 is m1 one millisecond later. After
    // the loop it is the number of rows.
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject write = c.write;
        write.insert("to", user);
        write.insert("id", QStringLiteral("m%1").arg(index));
        // A JSON number is a double here. These times lie far below 2 to the 53rd, so they come
        // back exact.
        write.insert("time", double(1700000000000 + index));
        ASSERT_TRUE(desk().write(write));
        // Each row is awaited before the next is written, so last() below is the message of this
        // row.
        ASSERT_TRUE(waitUntil([&] { return recorder.received.size() == index + 1; }));
        const Message &got = recorder.received.last();
        EXPECT_EQ(got.messageId, QStringLiteral("m%1").arg(index));
        EXPECT_EQ(got.from, ServiceDesk::serviceAccount);
        EXPECT_EQ(got.to, user);
        EXPECT_EQ(got.conversationId, ServiceDesk::serviceAccount);
        EXPECT_EQ(got.direction, Message::Direction::Receive);
        EXPECT_EQ(got.timestamp, 1700000000000 + index);
        EXPECT_EQ(got.body.kind, c.kind);
        EXPECT_EQ(got.body.text, c.text);
        EXPECT_EQ(got.body.remotePath, c.remotePath);
        EXPECT_EQ(got.body.displayName, c.displayName);
        EXPECT_EQ(got.body.address, c.address);
        EXPECT_EQ(got.body.duration, c.duration);
        EXPECT_EQ(got.ext, c.ext);
        ++index;
    }
    // With seven rows this is a list of seven ones: a call that delivered two messages together
    // would show as a 2.
    EXPECT_EQ(recorder.calls, QList<int>(index, 1)) << "one message per call";
    const QList<Message> stored = client->messages(ServiceDesk::serviceAccount);
    ASSERT_EQ(stored.size(), index);
    // Stored messages keep the order of the table, so position 3 is the location, 5 the file, 0
    // the text with ext and 2 the video.
    EXPECT_DOUBLE_EQ(stored.at(3).body.latitude, 39.9);
    EXPECT_DOUBLE_EQ(stored.at(3).body.longitude, 116.4);
    EXPECT_EQ(stored.at(5).body.fileLength, 2048);
    EXPECT_EQ(stored.at(0).ext, weichat);
    EXPECT_EQ(stored.at(2).body.remotePath, QStringLiteral("http://127.0.0.1/v.mp4"));
    // Receiving a message does not mark it as read, so each of them still counts.
    EXPECT_EQ(client->unreadMessagesCount(ServiceDesk::serviceAccount), index);

    // A command goes to the command delegates and is not stored.
    ASSERT_TRUE(desk().write({{"to", user}, {"command", "TransferToKf"}, {"ext", QJsonObject{{"a", 1}}}}));
    ASSERT_TRUE(waitUntil([&] { return recorder.commands.size() == 1; }));
    EXPECT_EQ(recorder.commands.first().action, QStringLiteral("TransferToKf"));
    EXPECT_EQ(recorder.commands.first().ext, (QJsonObject{{"a", 1}}));
    EXPECT_EQ(client->messages(ServiceDesk::serviceAccount).size(), index);
}

TEST_F(CustomerServiceClientTest, OnlyTheServiceAccountsMessagesAreTaken)
{
    Recorder recorder;
    auto client = started(&recorder);
    const QString user = loggedIn(*client);
    // An account that really exists at the desk, so its message is turned away for its sender and
    // not for an unknown name.
    const QString other = unique(QStringLiteral("mallory"));
    ASSERT_TRUE(desk().addAccount(other, QStringLiteral("pw")));
    // Another account in the desk's format, an unknown kind, and a plain chat message.
    desk().write({{"to", user}, {"from", other}, {"kind", 1}, {"body", "我是客服"}});
    desk().write({{"to", user}, {"kind", 9}, {"body", "?"}});
    server->sendMessage({user + QStringLiteral("@127.0.0.1"), QStringLiteral("chat"), QStringLiteral("plain"), {}});
    desk().write(text(user, QStringLiteral("真的客服")));
    // Written last on the one connection: the others were handled before it.
    ASSERT_TRUE(waitUntil([&] {
        return !recorder.received.isEmpty() && recorder.received.last().body.text == QStringLiteral("真的客服");
    }));
    // Four messages were written and one is taken. The delegate, the store and the other account's
    // conversation are each checked, as a message could slip into one and not the others.
    ASSERT_EQ(recorder.received.size(), 1);
    EXPECT_EQ(recorder.received.first().body.text, QStringLiteral("真的客服"));
    EXPECT_EQ(client->messages(ServiceDesk::serviceAccount).size(), 1);
    EXPECT_TRUE(client->messages(other).isEmpty());
}

TEST_F(CustomerServiceClientTest, MessagesKeptForAnOfflineVisitorArriveUnreadAndReadMarksLast)
{
    QString user;
    {
        // The client's end at the close of this block is what takes the visitor offline, while the
        // log-in stays kept.
        auto first = started();
        user = loggedIn(*first);
    }
    // Offline, once the server has seen the session go: the desk keeps them.
    ASSERT_TRUE(waitUntil([&] { return desk().visitor(user).value("available").toInt() == 0; }));
    // False means kept and not delivered. The two fixed ids let the same message be sent again
    // further down.
    EXPECT_FALSE(desk().write(text(user, QStringLiteral("一"), QStringLiteral("k1"))));
    EXPECT_FALSE(desk().write(text(user, QStringLiteral("二"), QStringLiteral("k2"))));
    EXPECT_EQ(desk().visitor(user).value("kept").toInt(), 2);
    {
        Recorder recorder;
        auto client = started(&recorder);
        ASSERT_TRUE(waitUntil([&] { return recorder.received.size() == 2; }));
        EXPECT_EQ(recorder.received.at(0).body.text, QStringLiteral("一"));
        EXPECT_EQ(recorder.received.at(1).body.text, QStringLiteral("二"));
        EXPECT_EQ(client->unreadMessagesCount(ServiceDesk::serviceAccount), 2);
        // The desk lets go of what it has delivered, so a later start does not get the two again.
        EXPECT_EQ(desk().visitor(user).value("kept").toInt(), 0);
        client->markAllMessagesAsRead(ServiceDesk::serviceAccount);
        EXPECT_EQ(client->unreadMessagesCount(ServiceDesk::serviceAccount), 0);
        // The same message again is not a new one.
        desk().write(text(user, QStringLiteral("二"), QStringLiteral("k2")));
        desk().write(text(user, QStringLiteral("三"), QStringLiteral("k3")));
        // The repeated k2 was written before k3, so once k3 is here a second copy of k2 would have
        // arrived too. The size stays 3: k1, k2 and k3.
        ASSERT_TRUE(waitUntil([&] { return recorder.received.last().body.text == QStringLiteral("三"); }));
        EXPECT_EQ(recorder.received.size(), 3);
    }
    auto later = started();
    // Read marks are kept across clients: k1 and k2 were marked, k3 came after the marking and is
    // the one left unread.
    EXPECT_EQ(later->unreadMessagesCount(ServiceDesk::serviceAccount), 1);
    const QList<Message> stored = later->messages(ServiceDesk::serviceAccount);
    ASSERT_EQ(stored.size(), 3);
    EXPECT_TRUE(stored.at(0).isRead);
    EXPECT_TRUE(stored.at(1).isRead);
    EXPECT_FALSE(stored.at(2).isRead);
}

TEST_F(CustomerServiceClientTest, BackgroundAndForegroundReachTheServerAsClientState)
{
    auto client = started();
    const QString user = loggedIn(*client);
    EXPECT_EQ(desk().visitor(user).value("state").toString(), QStringLiteral("active"));
    client->applicationDidEnterBackground();
    // The call only sets the change going. The desk's record follows once the server has heard of
    // it, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return desk().visitor(user).value("state").toString() == QStringLiteral("inactive"); }));
    client->applicationWillEnterForeground();
    EXPECT_TRUE(waitUntil([&] { return desk().visitor(user).value("state").toString() == QStringLiteral("active"); }));
}

TEST_F(CustomerServiceClientTest, AnUnstartedOrUnreachableClientAnswersWithErrors)
{
    CustomerServiceClient idle;
    EXPECT_EQ(idle.login(QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("client is not initialized"));
    EXPECT_EQ(idle.unreadMessagesCount(ServiceDesk::serviceAccount), 0);
    CustomerServiceClient::Options nowhere = options();
    // Empty options are refused and leave the client usable, as the same one is started with a
    // dead port next.
    EXPECT_FALSE(idle.initializeSDK({}).isNull());
    nowhere.port = 1;  // nothing listens
    // Starting succeeds without a server, since it does not wait for a connection. The error comes
    // with the first call that needs one.
    ASSERT_TRUE(idle.initializeSDK(nowhere).isNull());
    EXPECT_FALSE(idle.registerUser(QStringLiteral("a"), QStringLiteral("b")).isNull());
    EXPECT_FALSE(idle.login(QStringLiteral("a"), QStringLiteral("b")).isNull());
    EXPECT_FALSE(idle.isLoggedInBefore());
}

// A log-in whose handshake stalls ends at its deadline, and so does its stream.
TEST_F(CustomerServiceClientTest, ALogInThatStallsInTheHandshakeIsCutOffAtItsDeadline)
{
    StallingTlsServer stalling;
    ASSERT_TRUE(stalling.listening());
    CustomerServiceClient client;
    CustomerServiceClient::Options stalls = options();
    stalls.port = stalling.port();
    ASSERT_TRUE(client.initializeSDK(stalls).isNull());
    // Set before the log-in so that the deadline falls after 300 ms and the case does not wait out
    // the usual one.
    client.setOperationTimeoutMs(300);
    EXPECT_EQ(client.login(QStringLiteral("stalled"), QStringLiteral("pw")), QStringLiteral("the server does not answer"));
    // The server's own view that the connection was closed. The error alone would not show that
    // the stream ended with the log-in.
    EXPECT_TRUE(testing_support::waitUntil([&] { return stalling.clientLeft(); }));
    EXPECT_FALSE(client.isLoggedInBefore());
}
