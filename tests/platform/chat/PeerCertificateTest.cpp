/*
 * Signs a stream in to a loopback server whose certificate is made anew for each case, and checks
 * whether the names in it let the sign-in through. The stream is given that same certificate as
 * the one to trust, so the outcome hangs on the names alone.
 */
#include "platform/chat/XmppStream.h"
#include "tests/fixtures/prosody/LoopbackChatServer.h"
#include "tests/fixtures/prosody/TestCertificate.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

using testing_support::waitUntil;

// The server's certificate names the server that the chat's address names:
// an address by its IP-address names, a host name by its DNS names, or by
// its common name when it has none.
TEST(PeerCertificate, NamesTheServerOfTheChatsAddress)
{
    struct Case {
        const char *name;
        QString domain, subject, altNames;
        bool trusted;
    };
    const Case cases[] = {
        {"an address's IP-address name", QStringLiteral("127.0.0.1"), QStringLiteral("/CN=tavoran"),
         QStringLiteral("IP:127.0.0.1"), true},
        {"another address", QStringLiteral("127.0.0.1"), QStringLiteral("/CN=tavoran"), QStringLiteral("IP:127.0.0.2"),
         false},
        {"an address as a common name", QStringLiteral("127.0.0.1"), QStringLiteral("/CN=127.0.0.1"), {}, false},
        {"an address as a DNS name", QStringLiteral("127.0.0.1"), QStringLiteral("/CN=tavoran"),
         QStringLiteral("DNS:127.0.0.1"), false},
        {"a wildcard over an address", QStringLiteral("127.0.0.1"), QStringLiteral("/CN=tavoran"),
         QStringLiteral("DNS:*.0.0.1"), false},
        {"a host's DNS name", QStringLiteral("desk.test"), QStringLiteral("/CN=tavoran"), QStringLiteral("DNS:desk.test"),
         true},
        {"a wildcard over a host", QStringLiteral("chat.desk.test"), QStringLiteral("/CN=tavoran"),
         QStringLiteral("DNS:*.desk.test"), true},
        {"a host's common name without DNS names", QStringLiteral("desk.test"), QStringLiteral("/CN=desk.test"),
         QStringLiteral("IP:127.0.0.1"), true},
        {"a host's common name beside other DNS names", QStringLiteral("desk.test"), QStringLiteral("/CN=desk.test"),
         QStringLiteral("DNS:other.test"), false},
    };
    QTemporaryDir folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(makeTestCertificate(folder.path(), QStringLiteral("peer"), c.subject, c.altNames));
        const QString certificate = QDir(folder.path()).filePath(QStringLiteral("peer.crt"));
        LoopbackChatServer server(certificate, QDir(folder.path()).filePath(QStringLiteral("peer.key")));
        ASSERT_TRUE(server.isListening());
        XmppStream stream;
        QSignalSpy closed(&stream, &XmppStream::closed);
        ASSERT_TRUE(stream.open(QStringLiteral("member@") + c.domain + QStringLiteral("/5"), QStringLiteral("pw"),
                                QStringLiteral("127.0.0.1"), server.port(), certificate));
        // A refused certificate shows as a closed stream, so waiting for either end spares those
        // cases the full timeout.
        ASSERT_TRUE(waitUntil([&] { return stream.isSignedIn() || closed.size() == 1; }));
        EXPECT_EQ(stream.isSignedIn(), c.trusted);
    }
}
