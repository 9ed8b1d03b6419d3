/*
 * Drives XmppStream against a Prosody server and several small servers run by the tests, to check
 * how a stream opens, secures itself, signs in, hands over stanzas and ends. open and openUnsigned
 * only start an attempt; its outcome comes later, so the tests attach their spies first, start,
 * and then wait with waitUntil for a state or a signal. Where something must not happen, the
 * checks combine the signals the stream gave with the bytes the server heard. The XmppStreamTest
 * cases share one Prosody server, while the XmppStreamHandshake cases each bring their own.
 */
#include "platform/chat/XmppStream.h"
#include "tests/fixtures/prosody/FailedHandshakeServer.h"
#include "tests/fixtures/prosody/LoopbackChatServer.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"
#include "tests/fixtures/prosody/ServerWithoutTls.h"
#include "tests/fixtures/prosody/StalledHandshake.h"
#include "tests/fixtures/prosody/StallingTlsServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <fcntl.h>

#include <algorithm>
#include <memory>
#include <vector>

using testing_support::waitUntil;

namespace {

// One server is started before the first test of the suite and deleted after the last. Accounts
// added by a test stay for those that follow, so each test that signs in to it uses user names of
// its own.
class XmppStreamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new ProsodyFixture(QStringLiteral("10.0.0.8")); }
    static void TearDownTestSuite() { delete server; }
    // A fatal failure here makes the test framework skip the test's body, so a server that is down
    // is reported once, with its log, and not as a row of timeouts.
    void SetUp() override { ASSERT_TRUE(server->isRunning()) << qPrintable(server->log()); }

    bool open(XmppStream &stream, const QString &user, const QString &password, const QString &caFile)
    {
        return stream.open(user + QStringLiteral("@127.0.0.1/5"), password, server->host(), server->port(), caFile);
    }

    static ProsodyFixture *server;
};
ProsodyFixture *XmppStreamTest::server = nullptr;

// The id is more than decoration: written and notWritten name the stanza they report by it.
XmlElement chat(const QString &to, const QString &id, const QString &text)
{
    return XmlElement(QStringLiteral("message"))
        .setAttribute(QStringLiteral("type"), QStringLiteral("chat"))
        .setAttribute(QStringLiteral("to"), to)
        .setAttribute(QStringLiteral("id"), id)
        .addChild(XmlElement(QStringLiteral("body")).addText(text));
}

}  // namespace

TEST_F(XmppStreamTest, SignsInOverTlsAndReportsEachStanzaWritten)
{
    ASSERT_TRUE(server->addAccount(QStringLiteral("s1"), QStringLiteral("pw1")));
    ASSERT_TRUE(server->addAccount(QStringLiteral("s2"), QStringLiteral("pw2")));
    XmppStream sender, receiver;
    QList<XmlElement> received;
    QObject::connect(&receiver, &XmppStream::received, [&](const XmlElement &stanza) {
        // Keeps only what s1 sent, from whichever resource, so that first() below is the first
        // chat message and not some stanza of the server's own.
        if (stanza.attribute(QStringLiteral("from")).startsWith(QLatin1String("s1@")))
            received.append(stanza);
    });
    // Attached before sign-in, yet exactly two reports are expected further down, so the stream's
    // own sign-in traffic must not be reported through this signal.
    QSignalSpy written(&sender, &XmppStream::written);
    ASSERT_TRUE(open(sender, QStringLiteral("s1"), QStringLiteral("pw1"), server->certificateFile()));
    ASSERT_TRUE(open(receiver, QStringLiteral("s2"), QStringLiteral("pw2"), server->certificateFile()));
    EXPECT_TRUE(sender.isOpen());
    ASSERT_TRUE(waitUntil([&] { return sender.isSignedIn() && receiver.isSignedIn(); }));
    EXPECT_TRUE(sender.isSecured());
    // A message to the receiver is routed once the server has taken its presence.
    const auto presences = [] {
        int count = 0;
        // Reads the server's record of what it took in, so a match means the presence has arrived
        // there, not merely that it left the client.
        for (const QJsonValue &stanza : server->inbound())
            count += stanza.toObject().value(QStringLiteral("name")) == QLatin1String("presence") &&
                     stanza.toObject().value(QStringLiteral("session")) == QLatin1String("s2@127.0.0.1/5");
        return count;
    };
    // Comparing with a count taken beforehand waits for the presence sent next and not for one
    // recorded earlier.
    const int presencesBefore = presences();
    receiver.send(XmlElement(QStringLiteral("presence")));
    ASSERT_TRUE(waitUntil([&] { return presences() > presencesBefore; }));

    sender.send(chat(QStringLiteral("s2@127.0.0.1/5"), QStringLiteral("m-1"), QStringLiteral("一")));
    sender.send(chat(QStringLiteral("s2@127.0.0.1/5"), QStringLiteral("m-2"), QStringLiteral("二")));
    // Writing is reported by one stream and arrival by the other, in no order the test could rely
    // on, so it waits for both.
    ASSERT_TRUE(waitUntil([&] { return written.size() == 2 && received.size() >= 2; }));
    EXPECT_EQ(written.at(0).at(0).toString(), QStringLiteral("m-1"));
    EXPECT_EQ(written.at(1).at(0).toString(), QStringLiteral("m-2"));
    const XmlElement &first = received.first();
    EXPECT_EQ(first.child(QStringLiteral("body"))->text(), QStringLiteral("一"));
    // chat sets no from; the server adds the sender's full address, resource included.
    EXPECT_EQ(first.attribute(QStringLiteral("from")), QStringLiteral("s1@127.0.0.1/5"));

    QSignalSpy closed(&sender, &XmppStream::closed);
    sender.close();
    // Being signed in must end within the call to close. The end of the connection may take longer
    // and is waited for.
    EXPECT_FALSE(sender.isSignedIn());
    ASSERT_TRUE(waitUntil([&] { return closed.size() == 1; }));
    EXPECT_FALSE(sender.isOpen());
}

TEST_F(XmppStreamTest, ReportsARefusedPasswordButNotAnUntrustedServerAsOne)
{
    ASSERT_TRUE(server->addAccount(QStringLiteral("s3"), QStringLiteral("right")));
    struct Case {
        QString password, caFile;
        int refusals;
    };
    // The wrong password meets a trusted certificate and must give one signInFailed. The right
    // password comes without a CA file, so the server's certificate cannot be verified; that
    // stream must close with no refusal, or the user would be told to correct a password that was
    // fine.
    for (const Case &c : {Case{QStringLiteral("wrong"), server->certificateFile(), 1}, Case{QStringLiteral("right"), {}, 0}}) {
        XmppStream stream;
        QSignalSpy signedIn(&stream, &XmppStream::signedIn);
        QSignalSpy refused(&stream, &XmppStream::signInFailed);
        QSignalSpy closed(&stream, &XmppStream::closed);
        ASSERT_TRUE(open(stream, QStringLiteral("s3"), c.password, c.caFile));
        // closed comes in both cases, and the counts are read only after it, so a refusal has to
        // be reported before the stream's end.
        ASSERT_TRUE(waitUntil([&] { return closed.size() == 1; }));
        EXPECT_EQ(refused.size(), c.refusals) << qPrintable(c.password);
        EXPECT_EQ(signedIn.size(), 0);
    }
}

// A program the app starts (a link handed to the desktop) takes no copy of the
// chat's connection with it: every socket the process holds while a stream is
// signed in closes on exec.
TEST_F(XmppStreamTest, NoProgramStartedWhileSignedInInheritsTheConnection)
{
    ASSERT_TRUE(server->addAccount(QStringLiteral("s7"), QStringLiteral("pw7")));
    XmppStream stream;
    ASSERT_TRUE(open(stream, QStringLiteral("s7"), QStringLiteral("pw7"), server->certificateFile()));
    ASSERT_TRUE(waitUntil([&] { return stream.isSignedIn(); }));
    int sockets = 0;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    // Sockets are not regular files, so without QDir::System they would not be listed at all.
    for (const QString &descriptor : descriptors.entryList(QDir::Files | QDir::System)) {
        // The link reads like socket:[12345], but symLinkTarget makes an absolute path of it, with
        // a directory in front, so the text is searched for and not expected at the start.
        if (!QFileInfo(descriptors.filePath(descriptor)).symLinkTarget().contains(QLatin1String("socket:")))
            continue;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + descriptor);
        ASSERT_TRUE(info.open(QIODevice::ReadOnly));
        // The second line of fdinfo holds the open flags. If it were missing, value(1) would give
        // an empty array and the next check would fail with a clear message.
        const QByteArray flags = info.readAll().split('\n').value(1);
        ASSERT_TRUE(flags.startsWith("flags:")) << flags.constData();
        // Skips the six characters of "flags:" and the tab after them, then reads the number as
        // octal. On x86-64, 02000002 is O_CLOEXEC (02000000) together with O_RDWR (2), so the test
        // of the bit succeeds.
        EXPECT_TRUE(flags.mid(6).trimmed().toUInt(nullptr, 8) & O_CLOEXEC) << "descriptor " << qPrintable(descriptor);
        ++sockets;
    }
    // Had no socket been found, the loop would have checked nothing and the test would have passed
    // without meaning.
    EXPECT_GT(sockets, 0);
}

TEST_F(XmppStreamTest, AStanzaSentBeforeSignInIsReportedNotWritten)
{
    XmppStream stream;
    QSignalSpy notWritten(&stream, &XmppStream::notWritten);
    // The stream was never opened, so there is no connection to write to; the id is how the sender
    // learns which stanza did not go.
    stream.send(chat(QStringLiteral("x@127.0.0.1"), QStringLiteral("early"), QStringLiteral("t")));
    EXPECT_EQ(notWritten.size(), 0);  // reported later, never inside the call
    ASSERT_TRUE(waitUntil([&] { return notWritten.size() == 1; }));
    EXPECT_EQ(notWritten.first().first().toString(), QStringLiteral("early"));
}

TEST_F(XmppStreamTest, AnUnsignedStreamIsSecuredBeforeAnythingGoesAndLeavesAServerWithoutTls)
{
    // The chat server: STARTTLS first, then stanzas may go, and an iq is answered.
    {
        XmppStream stream;
        QSignalSpy opened(&stream, &XmppStream::openedUnsigned);
        QList<XmlElement> received;
        QObject::connect(&stream, &XmppStream::received, [&](const XmlElement &stanza) { received.append(stanza); });
        ASSERT_TRUE(stream.openUnsigned(server->host(), server->host(), server->port(), server->certificateFile()));
        ASSERT_TRUE(waitUntil([&] { return opened.size() == 1; }));
        // openedUnsigned tells the caller that it may send, so TLS has to be up by the time it is
        // given.
        EXPECT_TRUE(stream.isSecured());
        EXPECT_FALSE(stream.isSignedIn());
        XmlElement ask(QStringLiteral("iq"));
        ask.setAttribute(QStringLiteral("type"), QStringLiteral("get"))
            .setAttribute(QStringLiteral("id"), QStringLiteral("r1"))
            .addChild(XmlElement(QStringLiteral("query"), QStringLiteral("jabber:iq:register")));
        stream.send(ask);
        ASSERT_TRUE(waitUntil([&] {
            // Looks for the id and not for a number of stanzas, since others may come in between;
            // a result and an error both count as an answer.
            return std::any_of(received.begin(), received.end(), [](const XmlElement &stanza) {
                return stanza.attribute(QStringLiteral("id")) == QStringLiteral("r1");
            });
        }));
    }

    // A server that offers no TLS: the stream closes and nothing is written.
    ServerWithoutTls plain("<register xmlns='http://jabber.org/features/iq-register'/>");
    ASSERT_TRUE(plain.listening);
    XmppStream stream;
    QSignalSpy opened(&stream, &XmppStream::openedUnsigned);
    QSignalSpy closed(&stream, &XmppStream::closed);
    ASSERT_TRUE(stream.openUnsigned(QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"), plain.port()));
    ASSERT_TRUE(waitUntil([&] { return closed.size() == 1; }));
    EXPECT_EQ(opened.size(), 0);
    // The header shows that the stream did reach the server, so the silence after it is not that
    // of a connection that never came about.
    EXPECT_TRUE(plain.heard.contains("<stream:stream"));
    EXPECT_FALSE(plain.heard.contains("<iq")) << plain.heard.constData();
}

// A server (or anyone on the way) that offers sign-in without STARTTLS never hears the password.
TEST_F(XmppStreamTest, ASignedStreamLeavesAServerWithoutTlsBeforeSigningIn)
{
    // PLAIN carries the password merely encoded in base64, so an auth element sent here would give
    // it away to whoever reads the connection.
    ServerWithoutTls plain("<mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><mechanism>PLAIN</mechanism>"
                           "</mechanisms>");
    ASSERT_TRUE(plain.listening);
    XmppStream stream;
    QSignalSpy signedIn(&stream, &XmppStream::signedIn);
    QSignalSpy closed(&stream, &XmppStream::closed);
    ASSERT_TRUE(stream.open(QStringLiteral("s4@127.0.0.1/5"), QStringLiteral("secret"), QStringLiteral("127.0.0.1"),
                            plain.port()));
    // Waits for either outcome: if the password were sent, the next check would fail at once and
    // print what was heard, instead of the wait running out.
    ASSERT_TRUE(waitUntil([&] { return closed.size() == 1 || plain.heard.contains("<auth"); }));
    EXPECT_FALSE(plain.heard.contains("<auth")) << plain.heard.constData();
    EXPECT_TRUE(plain.heard.contains("<stream:stream"));
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(signedIn.size(), 0);
}

// Sessions sign in side by side: each has its proofs of its own.
TEST_F(XmppStreamTest, StreamsSigningInAtOnceAreAllTakenAndAStalledHandshakeHoldsUpNone)
{
    // Set up before the others and kept to the end, since the last two checks need its connection
    // still standing after the six have signed in.
    StalledHandshake room;
    ASSERT_TRUE(room.stalled);

    constexpr int streams = 6;
    // Held by pointer because a QObject can be neither copied nor moved, which a growing vector
    // would require.
    std::vector<std::unique_ptr<XmppStream>> signing;
    int refused = 0;
    for (int i = 0; i < streams; ++i) {
        const QString user = QStringLiteral("side%1").arg(i);
        ASSERT_TRUE(server->addAccount(user, QStringLiteral("pw")));
        signing.push_back(std::make_unique<XmppStream>());
        QObject::connect(signing.back().get(), &XmppStream::signInFailed, [&refused] { ++refused; });
    }
    // A second loop, so that all accounts and streams are ready first and the six attempts then
    // start with no wait between them and overlap.
    for (int i = 0; i < streams; ++i)
        ASSERT_TRUE(open(*signing[i], QStringLiteral("side%1").arg(i), QStringLiteral("pw"), server->certificateFile()));
    // One refusal ends the wait early; otherwise all six must be signed in at the same moment, not
    // one after another.
    ASSERT_TRUE(waitUntil([&] {
        return refused > 0 || std::all_of(signing.begin(), signing.end(), [](const auto &s) { return s->isSignedIn(); });
    }));
    EXPECT_EQ(refused, 0);
    EXPECT_TRUE(room.stream.isOpen());
    EXPECT_FALSE(room.server.clientLeft());
}

// A server that answers STARTTLS with a handshake that fails, and keeps
// listening, hears neither the password nor anything that needs TLS.
TEST(XmppStreamHandshake, AFailedHandshakeEndsTheStreamBeforeAnythingIsSentInTheClear)
{
    for (const bool signing : {true, false}) {
        SCOPED_TRACE(signing ? "signing in" : "unsigned");
        // A new server each time round, because what it has heard adds up and exactly one stream
        // header is counted below.
        FailedHandshakeServer failing;
        ASSERT_TRUE(failing.isListening());
        XmppStream stream;
        QSignalSpy closed(&stream, &XmppStream::closed);
        QSignalSpy signedIn(&stream, &XmppStream::signedIn);
        QSignalSpy opened(&stream, &XmppStream::openedUnsigned);
        ASSERT_TRUE(signing ? stream.open(QStringLiteral("s10@127.0.0.1/5"), QStringLiteral("secret"),
                                          QStringLiteral("127.0.0.1"), failing.port())
                            : stream.openUnsigned(QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"),
                                                  failing.port()));
        ASSERT_TRUE(waitUntil([&] { return closed.size() == 1 || failing.heard().contains("<auth"); }));
        // Shows that the stream got as far as asking for TLS, so it is the handshake that ended it
        // and nothing earlier.
        EXPECT_TRUE(failing.heard().contains("<starttls"));
        EXPECT_FALSE(failing.heard().contains("<auth")) << failing.heard().constData();
        // After a handshake that works, a client opens the stream anew with a second header. A
        // single one means that it did not carry on over the bare connection.
        EXPECT_EQ(failing.heard().count("<stream:stream"), 1) << failing.heard().constData();
        EXPECT_EQ(closed.size(), 1);
        EXPECT_EQ(signedIn.size() + opened.size(), 0);
    }
}

// A stanza nested deeper than any real one ends the stream, not the process;
// what came before it is delivered.
TEST_F(XmppStreamTest, AnOverDeepStanzaEndsTheStreamAndWhatCameBeforeArrives)
{
    LoopbackChatServer loopback(server->certificateFile(), server->keyFile());
    ASSERT_TRUE(loopback.isListening());
    XmppStream stream;
    QStringList bodies;
    // Stanzas without a body, such as answers to the stream's own requests, are passed over, so
    // bodies can be compared as a whole.
    QObject::connect(&stream, &XmppStream::received, [&](const XmlElement &stanza) {
        if (const std::optional<XmlElement> body = stanza.child(QStringLiteral("body")))
            bodies.append(body->text());
    });
    QSignalSpy closed(&stream, &XmppStream::closed);
    ASSERT_TRUE(stream.open(QStringLiteral("s7@127.0.0.1/5"), QStringLiteral("pw"), server->host(), loopback.port(),
                            server->certificateFile()));
    ASSERT_TRUE(waitUntil([&] { return stream.isSignedIn(); }));

    // Code that called itself once for each level would run out of stack: 8 MiB shared by 100000
    // levels leaves about 84 bytes for each call.
    constexpr int depth = 100000;
    // The deep message is well formed, so no XML error can be what ends the stream. Its body
    // follows the nesting, so "deep" would turn up in bodies if the stanza were delivered after
    // all.
    loopback.send({"<message type='chat' from='a@127.0.0.1/1'><body>before</body></message>",
                   "<message type='chat' from='a@127.0.0.1/1'>" + QByteArray("<x>").repeated(depth) +
                       QByteArray("</x>").repeated(depth) + "<body>deep</body></message>"});
    ASSERT_TRUE(waitUntil([&] { return closed.size() == 1; }));
    EXPECT_EQ(bodies, QStringList{QStringLiteral("before")});
    EXPECT_FALSE(stream.isOpen());
}

// A server that writes faster than the app takes its stanzas holds up no
// turn of the event loop: the stanzas come in order, in batches between which
// the loop runs its other events.
TEST_F(XmppStreamTest, AFloodOfStanzasIsHandedOverInBatchesBetweenTurnsOfTheLoop)
{
    LoopbackChatServer loopback(server->certificateFile(), server->keyFile());
    ASSERT_TRUE(loopback.isListening());
    XmppStream stream;
    ASSERT_TRUE(stream.open(QStringLiteral("s9@127.0.0.1/5"), QStringLiteral("pw"), server->host(), loopback.port(),
                            server->certificateFile()));
    ASSERT_TRUE(waitUntil([&] { return stream.isSignedIn(); }));

    int turns = 0;
    QTimer everyTurn;
    QObject::connect(&everyTurn, &QTimer::timeout, [&] { ++turns; });
    // A timer with no interval fires as the event loop goes round, so turns counts the rounds, and
    // stanzas noted with the same number came with no timer event between them.
    everyTurn.start(0);
    // Each stanza costs the app far more than the stream's reading of it.
    const QByteArray work(64 * 1024, 'w');
    QList<int> bodies;
    QList<int> turnOfEach;
    QObject::connect(&stream, &XmppStream::received, [&](const XmlElement &stanza) {
        const std::optional<XmlElement> body = stanza.child(QStringLiteral("body"));
        if (!body)
            return;
        // The digest is thrown away; only the time it takes matters.
        QCryptographicHash::hash(work, QCryptographicHash::Sha256);
        bodies.append(body->text().toInt());
        turnOfEach.append(turns);
    });
    constexpr int count = 3000;
    QList<QByteArray> stanzas;
    QList<int> sent;
    for (int i = 0; i < count; ++i) {
        stanzas.append("<message type='chat' from='a@127.0.0.1/1'><body>" + QByteArray::number(i) + "</body></message>");
        sent.append(i);
    }
    loopback.send(stanzas);
    // The limit leaves room for hashing 64 KiB for each of 3000 stanzas, about 188 MiB in all.
    ASSERT_TRUE(waitUntil([&] { return bodies.size() == count; }, 60000)) << bodies.size();

    // Comparing whole lists catches a stanza that is lost, doubled or out of order.
    EXPECT_EQ(bodies, sent);
    qsizetype longestBatch = 0;
    // Finds the longest run of equal turn numbers. turns only grows, so equal numbers lie side by
    // side: 0,0,0,1,1,2 has runs of 3, 2 and 1 and gives 3. The inner loop always passes at least
    // the stanza at first, so the outer one moves on.
    for (qsizetype first = 0, next = 0; first < turnOfEach.size(); first = next) {
        while (next < turnOfEach.size() && turnOfEach[next] == turnOfEach[first])
            ++next;
        longestBatch = std::max(longestBatch, next - first);
    }
    // Only an upper bound: a batch may be shorter when fewer stanzas were ready in that round.
    EXPECT_LE(longestBatch, XmppStream::deliveriesPerTurn);
}

// A server that stalls after <proceed/> holds up nothing of the stream's
// thread, and one that hangs up in the middle of the handshake ends the
// stream, not the process (SIGPIPE).
TEST(XmppStreamHandshake, AStallAfterProceedHoldsUpNothingAndAHangUpInItEndsOnlyTheStream)
{
    StallingTlsServer stalling;
    ASSERT_TRUE(stalling.listening());
    XmppStream stream;
    QSignalSpy closed(&stream, &XmppStream::closed);
    ASSERT_TRUE(stream.open(QStringLiteral("s5@127.0.0.1/5"), QStringLiteral("pw"), QStringLiteral("127.0.0.1"),
                            stalling.port()));
    ASSERT_TRUE(waitUntil([&] { return stalling.handshakeStarted(); }));
    // Getting here is already part of the proof: the stream lives on the test's thread, and a
    // handshake that blocked it would have kept the wait above from returning.
    EXPECT_TRUE(stream.isOpen());
    EXPECT_FALSE(stalling.clientLeft());

    // Writing to a connection the other side has closed raises SIGPIPE, which ends a process by
    // default, so the checks below are reached only if the stream prevents that.
    stalling.hangUp();
    ASSERT_TRUE(waitUntil([&] { return closed.size() == 1; }));
    EXPECT_FALSE(stream.isOpen());
    EXPECT_FALSE(stream.isSignedIn());
}

TEST(XmppStreamHandshake, ClosingOrLettingGoOfAStreamInAStalledHandshakeCutsItOffAtOnce)
{
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "closed");
        StallingTlsServer stalling;
        ASSERT_TRUE(stalling.listening());
        // Held by pointer so that it can be destroyed in the middle of the handshake, while the
        // spy on it lives on.
        auto stream = std::make_unique<XmppStream>();
        QSignalSpy closed(stream.get(), &XmppStream::closed);
        ASSERT_TRUE(stream->open(QStringLiteral("s6@127.0.0.1/5"), QStringLiteral("pw"), QStringLiteral("127.0.0.1"),
                                 stalling.port()));
        ASSERT_TRUE(waitUntil([&] { return stalling.handshakeStarted(); }));
        if (destroyed)
            stream.reset();
        else
            stream->close();
        // Observed from the server's side, because a destroyed stream can no longer be asked
        // anything.
        ASSERT_TRUE(waitUntil([&] { return stalling.clientLeft(); }));
        // A stream that was closed still exists and owes its closed signal; for a destroyed one no
        // signal is required.
        if (!destroyed)
            EXPECT_TRUE(waitUntil([&] { return closed.size() == 1; }));
    }
}
