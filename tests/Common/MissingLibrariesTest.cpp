/*
 * Checks that libraries loaded at run time may be absent: the loader, the keychain and the chat
 * each report failure to their caller instead of crashing. The substitute names are registered
 * during static initialization, because they have to be in place before a case first uses a
 * library.
 */
#include "Common/AppState.h"
#include "Common/XMPPManager.h"
#include "platform/chat/XmppStream.h"
#include "platform/core/Keychain.h"
#include "platform/core/LazyLibrary.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// Before any case: the libraries are looked for under names that do not exist.
const bool librariesMissing = [] {
    LazyLibrary::substituteForTesting("secret-1", "tavoran-missing-secret");
    LazyLibrary::substituteForTesting(TAVORAN_STROPHE_MODULE, "tavoran-missing-strophe");
    return true;
}();

}  // namespace

TEST(LazyLibrary, AMissingLibraryOrFunctionIsReportedToTheCaller)
{
    ASSERT_TRUE(librariesMissing);
    LazyLibrary missing("tavoran-no-such-library", 0);
    EXPECT_FALSE(missing.loaded());
    EXPECT_EQ(missing.function<void (*)()>("anything"), nullptr);

    LazyLibrary present("sqlite3", 0);
    EXPECT_TRUE(present.loaded());
    // The pointer is only compared with null, never called, so its signature does not matter.
    EXPECT_NE(present.function<void (*)()>("sqlite3_libversion"), nullptr);
    EXPECT_TRUE(present.loaded());
    EXPECT_EQ(present.function<void (*)()>("tavoran_no_such_function"), nullptr);
    // A function that is not found also turns loaded() false, although the library itself was
    // opened.
    EXPECT_FALSE(present.loaded());
}

TEST(MissingLibraries, WithoutLibsecretTheKeychainHasNoItem)
{
    EXPECT_FALSE(Keychain::setPassword(QStringLiteral("guid"), QStringLiteral("g-1")));
    EXPECT_EQ(Keychain::password(QStringLiteral("guid")), std::nullopt);
    EXPECT_FALSE(Keychain::remove(QStringLiteral("guid")));
}

TEST(MissingLibraries, WithoutLibstropheTheChatReportsItsConnectionFailure)
{
    XmppStream stream;
    QSignalSpy notWritten(&stream, &XmppStream::notWritten);
    EXPECT_FALSE(stream.open(QStringLiteral("m@127.0.0.1/5"), QStringLiteral("pw"), QStringLiteral("127.0.0.1"), 5222));
    EXPECT_FALSE(stream.isOpen());
    // A message sent while the stream is closed is not dropped silently: it comes back through
    // notWritten, which may arrive later, hence the wait.
    stream.send(XmlElement(QStringLiteral("message")).setAttribute(QStringLiteral("id"), QStringLiteral("m-1")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return notWritten.size() == 1; }));

    AppState::shared()->IP = QStringLiteral("127.0.0.1");
    QString result;
    QObject context;
    XMPPManager::sharedManager()->loginWithUserName(QStringLiteral("member1"), QStringLiteral("pw"), QStringLiteral("5"),
                                                    &context, [&result](const QString &text) { result = text; });
    // Read without waiting: the handler must have run before loginWithUserName returned.
    EXPECT_EQ(result, QStringLiteral("连接错误"));
    EXPECT_FALSE(XMPPManager::sharedManager()->isConnectIM());
}
