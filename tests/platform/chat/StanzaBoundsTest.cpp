/*
 * Sends handmade stanzas to signed-in streams and checks that the bounds on depth, element count
 * and length hold exactly, and that breaking one ends that stream alone. A loopback server
 * delivers the raw bytes, while a Prosody server shared by the suite lends its certificate and
 * takes the second chat's sign-in. Bodies are recorded by their first four bytes, so "before",
 * "edge" and "after" mark what arrived.
 */
#include "platform/chat/XmppStream.h"
#include "platform/chat/strophe/StanzaBounds.h"
#include "tests/fixtures/prosody/LoopbackChatServer.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

using testing_support::waitUntil;

namespace {

const QByteArray messageStart = "<message type='chat' from='a@127.0.0.1/1'>";

QByteArray message(const QByteArray &body) { return messageStart + "<body>" + body + "</body></message>"; }

// Deepest element at `depth`, the stream's root being 1.
QByteArray nested(int depth)
{
    // The root is level 1 and the message level 2, so `nested(5)` needs three `<x>`, at levels 3
    // to 5.
    const int levels = depth - 2;
    return messageStart + QByteArray("<x>").repeated(levels) + QByteArray("</x>").repeated(levels) +
           "<body>edge</body></message>";
}

// `elements` elements, the message and its body included.
QByteArray flat(int elements)
{
    return messageStart + QByteArray("<x/>").repeated(elements - 2) + "<body>edge</body></message>";
}

// `bytes` long in all.
QByteArray sized(long bytes)
{
    // The empty message takes 65 bytes and "edge" 4, so `sized(100)` is filled up with 31 letters.
    return message(QByteArray(qsizetype(bytes - message({}).size() - 4), 'a').prepend("edge"));
}

class StanzaBoundsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new ProsodyFixture(QStringLiteral("10.0.0.8")); }
    static void TearDownTestSuite() { delete server; }
    void SetUp() override { ASSERT_TRUE(server->isRunning()) << qPrintable(server->log()); }

    // A stream signed in to its own loopback server, which records the first
    // four bytes of each body that arrives.
    struct Signed {
        // Members are built in this order and destroyed in reverse: the spy needs the stream, and
        // the server outlasts the stream connected to it.
        LoopbackChatServer loopback{server->certificateFile(), server->keyFile()};
        XmppStream stream;
        QSignalSpy closed{&stream, &XmppStream::closed};
        QList<QByteArray> bodies;

        Signed()
        {
            // Connected before `open`, so that no stanza can arrive unheard.
            QObject::connect(&stream, &XmppStream::received, [this](const XmlElement &stanza) {
                if (const std::optional<XmlElement> body = stanza.child(QStringLiteral("body")))
                    bodies.append(body->text().left(4).toUtf8());
            });
            stream.open(QStringLiteral("s8@127.0.0.1/5"), QStringLiteral("pw"), server->host(), loopback.port(),
                        server->certificateFile());
        }
    };

    static ProsodyFixture *server;
};
ProsodyFixture *StanzaBoundsTest::server = nullptr;

}  // namespace

// The largest stanza each bound allows arrives and the stream goes on; one
// past it ends the stream, and what came before it still arrives.
TEST_F(StanzaBoundsTest, EachBoundDeliversTheLargestStanzaAndEndsTheStreamOnePast)
{
    using namespace stanza_bounds;
    struct Case {
        const char *name;
        QByteArray stanza;
        bool fits;
        const char *logged;
    };
    const Case cases[] = {
        {"deepest", nested(maxDepth), true, nullptr},
        {"one level deeper", nested(maxDepth + 1), false, "nested too deep"},
        {"most elements", flat(maxElements), true, nullptr},
        {"one element more", flat(maxElements + 1), false, "of too many elements"},
        {"longest", sized(maxBytes), true, nullptr},
        {"one byte longer", sized(maxBytes + 1), false, "too long"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Signed chat;
        ASSERT_TRUE(waitUntil([&] { return chat.stream.isSignedIn(); }));
        // All three go out together, so "after" already follows when a stanza breaks its bound,
        // and it must not be delivered.
        chat.loopback.send({message("before"), c.stanza, message("after")});
        // Either end will do: the last body for a stanza that fits, the closing for one that does
        // not.
        ASSERT_TRUE(waitUntil([&] { return chat.closed.size() == 1 || chat.bodies.contains("afte"); }));
        if (c.fits) {
            EXPECT_EQ(chat.bodies, (QList<QByteArray>{"befo", "edge", "afte"}));
            EXPECT_TRUE(chat.stream.isSignedIn());
        } else {
            EXPECT_EQ(chat.bodies, QList<QByteArray>{"befo"});
            EXPECT_FALSE(chat.stream.isOpen());
            EXPECT_TRUE(log.lines().filter(QLatin1String(c.logged)).size() == 1) << qPrintable(log.lines().join('\n'));
        }
    }
}

// Stanzas that held a chat's thread for minutes end only their own stream,
// while another chat signs in beside it.
TEST_F(StanzaBoundsTest, AHostileStanzaEndsOnlyItsStreamWhileAnotherSignsIn)
{
    ASSERT_TRUE(server->addAccount(QStringLiteral("beside"), QStringLiteral("pw")));
    struct Case {
        const char *name;
        QByteArray stanza;
    };
    // The last case never closes its attribute, so no element is ever complete; the bound must
    // already act on unfinished input. The sizes are 50 << 20 = 52,428,800 and 4 << 20 = 4,194,304
    // bytes.
    const Case cases[] = {
        {"200,000 empty elements", messageStart + QByteArray("<x/>").repeated(200000) + "</message>"},
        {"a 50 MB body", message(QByteArray(50 << 20, 'a'))},
        {"a tag that never ends", "<message a='" + QByteArray(4 << 20, 'a')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Signed hostile;
        ASSERT_TRUE(waitUntil([&] { return hostile.stream.isSignedIn(); }));
        hostile.loopback.send({message("before"), c.stanza});
        // Opened straight after the sending, so that its sign-in runs beside the handling of the
        // large stanza.
        XmppStream beside;
        ASSERT_TRUE(beside.open(QStringLiteral("beside@127.0.0.1/5"), QStringLiteral("pw"), server->host(),
                                server->port(), server->certificateFile()));
        ASSERT_TRUE(waitUntil([&] { return hostile.closed.size() == 1 && beside.isSignedIn(); }));
        EXPECT_EQ(hostile.bodies, QList<QByteArray>{"befo"});
    }
}
