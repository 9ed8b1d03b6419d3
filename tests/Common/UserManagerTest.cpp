#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/core/AppDataFolder.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/Keychain.h"
#include "platform/core/UserDefaults.h"
#include "tests/support/HungBus.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RefusingBus.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

// Without a bus address the probe answers at once, through the event queue;
// the keychain keeps the bus connection it has.
class BusAddressHidden {
public:
    BusAddressHidden()
    {
        for (const char *name : names)
            saved << qgetenv(name);
        for (const char *name : names)
            qunsetenv(name);
    }
    ~BusAddressHidden()
    {
        for (int i = 0; i < 2; ++i)
            if (!saved.at(i).isNull())
                qputenv(names[i], saved.at(i));
    }

private:
    static constexpr const char *names[2] = {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"};
    QList<QByteArray> saved;
};

// Everything the app wrote to its data folder.
QByteArray storedBytes()
{
    QByteArray all;
    QDirIterator it(AppDataFolder::path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}

// The text in UTF-8 or in the UTF-16 of binary archives.
bool containsText(const QByteArray &bytes, const QString &text)
{
    QByteArray utf16;
    for (QChar c : text)
        utf16 += char(c.unicode() >> 8), utf16 += char(c.unicode() & 0xff);
    return bytes.contains(text.toUtf8()) || bytes.contains(utf16);
}

class UserManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        forgetEverything();
        qputenv("TAVORAN_HOST_LIST", "127.0.0.1");
        qunsetenv("TAVORAN_IMAGE_PORT");
    }
    void TearDown() override
    {
        qunsetenv("TAVORAN_HOST_LIST");
        forgetEverything();
    }

    // No stored record, no secrets, a fresh state.
    static void forgetEverything()
    {
        testing_support::clearStoredState();
        for (const char *secret : {"password", "guid", "accessToken", "SessionToken"})
            Keychain::remove(QString::fromLatin1(secret));
        UserManager::resetForTesting();
        AppState::shared()->resetForTesting();
    }

    // A restart of the process: the record as the next start restores it.
    static void restart()
    {
        UserManager::resetForTesting();
        EXPECT_TRUE(testing_support::waitUntil([] { return UserManager::sharedUser()->isRestored(); }));
    }

    static QVariantMap signInReply()
    {
        return {{"memberid", 1001},          {"guid", "g-77"},           {"user_name", "player1"},
                {"nick_name", "小明"},        {"SessionToken", "sess-tok"}, {"accessToken", "acc-tok"},
                {"IsRoomOwner", "1"},        {"user_logo", "/up/a.png"},  {"unknownKey", "ignored"}};
    }
};

}  // namespace

TEST_F(UserManagerTest, FirstLaunchIsAnEmptySignedOutRecord)
{
    EXPECT_TRUE(UserManager::sharedUser()->guid().isNull());
    EXPECT_FALSE(Common::userIsLogin());
    UserManager::sharedUser()->setGuid(QString());
    EXPECT_FALSE(Common::userIsLogin());
}

TEST_F(UserManagerTest, SignInSurvivesARestartAndSecretsStayOutOfTheFiles)
{
    UserManager *user = UserManager::sharedUser();
    user->setValuesForKeys(signInReply());
    user->setPassword(QStringLiteral("pw with space 密"));
    EXPECT_EQ(user->memberid(), QStringLiteral("1001")) << "numbers arrive as their text";
    EXPECT_EQ(user->userlogo(), GetIPUtil::getImgIP() + QStringLiteral("/up/a.png"));
    EXPECT_TRUE(user->value(QStringLiteral("unknownKey")).isNull());

    restart();
    user = UserManager::sharedUser();
    EXPECT_TRUE(Common::userIsLogin());
    EXPECT_EQ(user->nick_name(), QStringLiteral("小明"));
    EXPECT_EQ(user->userlogo(), QStringLiteral("http://127.0.0.1:8888/up/a.png"))
        << "the logo set last reaches the stored form at once";
    EXPECT_EQ(user->password(), QStringLiteral("pw with space 密"));
    EXPECT_EQ(user->SessionToken(), QStringLiteral("sess-tok"));
    EXPECT_EQ(user->accessToken(), QStringLiteral("acc-tok"));

    const QByteArray stored = storedBytes();
    for (const char *secret : {"pw with space", "g-77", "sess-tok", "acc-tok"})
        EXPECT_FALSE(containsText(stored, QString::fromLatin1(secret))) << secret;
}

// The record of an earlier version kept the session id in its archive: the
// member stays signed in, and the id moves to the keychain.
TEST_F(UserManagerTest, AnArchivedSessionIdMovesToTheKeychain)
{
    UserDefaults::standard().setData(
        QStringLiteral("usermanager"),
        KeyedArchive::archive({{QStringLiteral("guid"), QStringLiteral("g-old")}, {QStringLiteral("memberid"), QStringLiteral("1001")},
                               {QStringLiteral("nick_name"), QStringLiteral("小明")}}));
    restart();
    EXPECT_EQ(UserManager::sharedUser()->guid(), QStringLiteral("g-old"));
    EXPECT_TRUE(Common::userIsLogin());
    EXPECT_EQ(Keychain::password(QStringLiteral("guid")), QStringLiteral("g-old"));
    EXPECT_FALSE(containsText(storedBytes(), QStringLiteral("g-old")));
    EXPECT_TRUE(containsText(storedBytes(), QStringLiteral("小明")));

    restart();
    UserManager *user = UserManager::sharedUser();
    EXPECT_EQ(user->guid(), QStringLiteral("g-old"));
    EXPECT_EQ(user->memberid(), QStringLiteral("1001"));
    EXPECT_EQ(user->nick_name(), QStringLiteral("小明"));
}

TEST_F(UserManagerTest, EachFieldChangeIsStoredAtOnce)
{
    UserManager::sharedUser()->setNick_name(QStringLiteral("first"));
    UserManager::sharedUser()->setNick_name(QStringLiteral("second"));
    restart();
    EXPECT_EQ(UserManager::sharedUser()->nick_name(), QStringLiteral("second"));

    UserManager::sharedUser()->setValue(QStringLiteral("user_logo"), QString());
    EXPECT_TRUE(UserManager::sharedUser()->userlogo().isNull());
}

TEST_F(UserManagerTest, TheLogoIsStoredAtOnceEvenAsTheLastKeyOfAReply)
{
    // Keys are set in their sorted order: "user_logo" comes last here.
    UserManager::sharedUser()->setValuesForKeys({{"guid", "g-1"}, {"user_logo", "/up/b.png"}});
    restart();
    EXPECT_EQ(UserManager::sharedUser()->userlogo(), QStringLiteral("http://127.0.0.1:8888/up/b.png"));

    UserManager::sharedUser()->setValuesForKeys({{"nick_name", "n"}, {"user_logo", ""}});
    restart();
    EXPECT_TRUE(UserManager::sharedUser()->userlogo().isNull());
    EXPECT_EQ(UserManager::sharedUser()->nick_name(), QStringLiteral("n"));
}

TEST_F(UserManagerTest, SignOutClearsTheSessionButKeepsNamesAcrossARestart)
{
    UserManager::sharedUser()->setValuesForKeys(signInReply());
    UserManager::sharedUser()->setPassword(QStringLiteral("pw"));
    Common::loginQuit();
    EXPECT_EQ(AppState::shared()->state, 10);
    restart();
    UserManager *user = UserManager::sharedUser();
    EXPECT_FALSE(Common::userIsLogin());
    for (const QString &cleared : {user->memberid(), user->guid(), user->SessionToken(), user->accessToken(),
                                   user->IsRoomOwner()})
        EXPECT_TRUE(cleared.isNull());
    EXPECT_EQ(user->user_name(), QStringLiteral("player1"));
    EXPECT_EQ(user->nick_name(), QStringLiteral("小明"));
    EXPECT_EQ(user->password(), QStringLiteral("pw"));
}

// A keyring that could not remove the session at sign-out (locked, say)
// keeps its items: the next start is signed out all the same, and the items go.
TEST_F(UserManagerTest, ASignOutHoldsAtTheNextStartWhateverTheKeychainStillHolds)
{
    UserManager::sharedUser()->setValuesForKeys(signInReply());
    UserManager::sharedUser()->setPassword(QStringLiteral("pw"));
    Common::loginQuit();
    UserManager::resetForTesting();  // its keychain calls are done
    const QList<std::pair<QString, QString>> leftBehind{
        {"guid", "g-77"}, {"SessionToken", "sess-tok"}, {"accessToken", "acc-tok"}};
    for (const auto &[field, secret] : leftBehind)
        ASSERT_TRUE(Keychain::setPassword(field, secret));

    restart();
    UserManager *user = UserManager::sharedUser();
    EXPECT_FALSE(Common::userIsLogin());
    EXPECT_TRUE(user->SessionToken().isNull());
    EXPECT_TRUE(user->accessToken().isNull());
    EXPECT_EQ(user->password(), QStringLiteral("pw"));
    for (const auto &[field, secret] : leftBehind)
        EXPECT_EQ(Keychain::password(field), std::nullopt) << "removed at the start: " << field.toStdString();

    // Signed in again, the new session is the one restored.
    user->setGuid(QStringLiteral("g-88"));
    restart();
    EXPECT_EQ(UserManager::sharedUser()->guid(), QStringLiteral("g-88"));
}

// The archive names the secrets read back from the keychain: a change of any
// field stores the record again, and the session holds at the next start.
TEST_F(UserManagerTest, ASessionRestoredOnceHoldsThroughAChangeAndTheNextRestart)
{
    UserManager::sharedUser()->setValuesForKeys(signInReply());
    UserManager::sharedUser()->setPassword(QStringLiteral("pw"));
    restart();
    UserManager::sharedUser()->setNick_name(QStringLiteral("改名"));
    restart();
    UserManager *user = UserManager::sharedUser();
    EXPECT_TRUE(Common::userIsLogin());
    EXPECT_EQ(user->guid(), QStringLiteral("g-77"));
    EXPECT_EQ(user->SessionToken(), QStringLiteral("sess-tok"));
    EXPECT_EQ(user->accessToken(), QStringLiteral("acc-tok"));
    EXPECT_EQ(user->password(), QStringLiteral("pw"));
    EXPECT_EQ(user->nick_name(), QStringLiteral("改名"));
}

// Sign-out takes the session out of the keyring itself, not only out of the
// record; the password stays for the next sign-in.
TEST_F(UserManagerTest, SignOutRemovesTheSessionFromTheKeyring)
{
    UserManager::sharedUser()->setValuesForKeys(signInReply());
    UserManager::sharedUser()->setPassword(QStringLiteral("pw"));
    Common::loginQuit();
    UserManager::resetForTesting();  // its keychain calls are done; nothing is restored yet
    for (const char *field : {"guid", "SessionToken", "accessToken"})
        EXPECT_EQ(Keychain::password(QString::fromLatin1(field)), std::nullopt) << field;
    EXPECT_EQ(Keychain::password(QStringLiteral("password")), QStringLiteral("pw"));
}

// With a session bus that never answers, the record is made without waiting
// for it: the secrets stay unread (no keychain call is made at all), and
// named, so the session is back once the bus answers again.
TEST_F(UserManagerTest, OnAHungBusTheSecretsStayUnreadAndTheSessionComesBackLater)
{
    UserManager::sharedUser()->setValuesForKeys(signInReply());
    UserManager::resetForTesting();
    {
        HungBus bus;
        ASSERT_TRUE(bus.listening());
        LogCapture log;
        UserManager *user = UserManager::sharedUser();
        EXPECT_FALSE(user->isRestored());
        EXPECT_TRUE(user->guid().isNull()) << "not read yet";
        EXPECT_EQ(user->nick_name(), QStringLiteral("小明")) << "the archive's fields are there at once";
        QObject context;
        bool told = false;
        user->whenRestored(&context, [&] { told = true; });
        ASSERT_TRUE(testing_support::waitUntil([&] { return told; }));
        EXPECT_TRUE(user->isRestored());
        EXPECT_FALSE(Common::userIsLogin());
        user->setNick_name(QStringLiteral("新"));  // the record is stored again meanwhile
        EXPECT_FALSE(log.lines().join('\n').contains(QStringLiteral("keychain:"))) << log.lines().join('\n').toStdString();
        UserManager::resetForTesting();
    }
    restart();
    UserManager *user = UserManager::sharedUser();
    EXPECT_TRUE(Common::userIsLogin());
    EXPECT_EQ(user->guid(), QStringLiteral("g-77"));
    EXPECT_EQ(user->SessionToken(), QStringLiteral("sess-tok"));
    EXPECT_EQ(user->nick_name(), QStringLiteral("新"));
}

// An earlier version's archive whose secrets the keychain refuses: the record
// says so in the log, without the secrets, keeps them for this run only and
// writes the archive again without them. In a process of its own, whose
// session bus is the refusing one from the start.
TEST(UserManagerOnARefusingBus, AnArchivedSecretTheKeychainRefusesIsSaidAndLeavesTheArchive)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            RefusingBus bus;
            testing_support::clearStoredState();
            UserDefaults::standard().setData(
                QStringLiteral("usermanager"),
                KeyedArchive::archive({{QStringLiteral("guid"), QStringLiteral("g-old")},
                                       {QStringLiteral("SessionToken"), QStringLiteral("tok-old")},
                                       {QStringLiteral("memberid"), QStringLiteral("1001")}}));
            LogCapture log;
            UserManager::resetForTesting();
            bool held = bus.listening() && testing_support::waitUntil([] { return UserManager::sharedUser()->isRestored(); });
            const QString all = log.lines().join('\n');
            held &= all.contains(QStringLiteral("keychain did not keep the guid of the earlier record"))
                && all.contains(QStringLiteral("keychain did not keep the SessionToken of the earlier record"));
            held &= !all.contains(QStringLiteral("g-old")) && !all.contains(QStringLiteral("tok-old"));
            held &= UserManager::sharedUser()->guid() == QStringLiteral("g-old");  // kept for this run
            const QByteArray stored = storedBytes();
            held &= containsText(stored, QStringLiteral("1001"));
            held &= !containsText(stored, QStringLiteral("g-old")) && !containsText(stored, QStringLiteral("tok-old"));
            const auto archived = KeyedArchive::unarchive(UserDefaults::standard().dataForKey(QStringLiteral("usermanager")));
            held &= archived && archived->contains(QStringLiteral("inKeychain")) &&
                    archived->value(QStringLiteral("inKeychain")).toStringList().isEmpty() &&
                    archived->value(QStringLiteral("memberid")) == QStringLiteral("1001");

            UserManager::resetForTesting();
            held &= testing_support::waitUntil([] { return UserManager::sharedUser()->isRestored(); });
            held &= UserManager::sharedUser()->guid().isNull() && UserManager::sharedUser()->SessionToken().isNull();
            std::_Exit(held ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A keyring that refuses the session's secrets: the record says so in the
// log, without the secrets, and stops naming them as kept. In a process of
// its own, whose session bus is the refusing one from the start.
TEST(UserManagerOnARefusingBus, ASecretTheKeychainDidNotKeepIsSaidAndNotNamed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            RefusingBus bus;
            testing_support::clearStoredState();
            UserManager::resetForTesting();
            bool held = bus.listening() && testing_support::waitUntil([] { return UserManager::sharedUser()->isRestored(); });
            LogCapture log;
            UserManager::sharedUser()->setGuid(QStringLiteral("g-secret"));
            UserManager::sharedUser()->setSessionToken(QStringLiteral("tok-secret"));
            held &= testing_support::waitUntil([&] {
                const QString all = log.lines().join('\n');
                return all.contains(QStringLiteral("keychain did not keep the guid"))
                    && all.contains(QStringLiteral("keychain did not keep the SessionToken"));
            });
            const QString all = log.lines().join('\n');
            held &= !all.contains(QStringLiteral("g-secret")) && !all.contains(QStringLiteral("tok-secret"));
            const auto archived = KeyedArchive::unarchive(UserDefaults::standard().dataForKey(QStringLiteral("usermanager")));
            held &= archived && archived->value(QStringLiteral("inKeychain")).toStringList().isEmpty();
            held &= UserManager::sharedUser()->guid() == QStringLiteral("g-secret");  // kept for this run
            std::_Exit(held ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace {

// The first step that did not hold, said on the log of the case's own process.
int failedAt(const char *step)
{
    std::fprintf(stderr, "failed: %s\n", step);
    return 1;
}

// Writes a secret twice, the first write meeting a bus that refuses it once
// the second is queued, and starts again.
int refusedWriteThenKeptWrite()
{
    const QByteArray sessionBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    RefusingBus bus(RefusingBus::Held);
    testing_support::clearStoredState();
    UserManager::resetForTesting();
    UserManager *user = UserManager::sharedUser();
    if (!bus.listening() || !user->isRestored())
        return failedAt("start");
    user->setGuid(QStringLiteral("g-first"));
    if (!testing_support::waitUntil([&] { return bus.heard(); }))
        return failedAt("the first write");
    qputenv("DBUS_SESSION_BUS_ADDRESS", sessionBus);  // for the writes after the first
    user->setGuid(QStringLiteral("g-second"));
    bus.release();
    // Refused, the first write's connection ends; the keychain is free for the next calls.
    if (!testing_support::waitUntil([&] { return bus.allLeft(); }))
        return failedAt("the refusal");
    if (!testing_support::waitUntil([] { return Keychain::password(QStringLiteral("guid")) == QStringLiteral("g-second"); }))
        return failedAt("the second write");
    // The first write's outcome came before the second write began.
    if (!testing_support::waitForQueuedWork())
        return failedAt("the outcomes");
    const auto archived = KeyedArchive::unarchive(UserDefaults::standard().dataForKey(QStringLiteral("usermanager")));
    if (!archived || archived->value(QStringLiteral("inKeychain")).toStringList() != QStringList{QStringLiteral("guid")})
        return failedAt("the secret named");
    UserManager::resetForTesting();
    if (!testing_support::waitUntil([] { return UserManager::sharedUser()->isRestored(); }) ||
        UserManager::sharedUser()->guid() != QStringLiteral("g-second"))
        return failedAt("the secret restored");
    return 0;
}

}  // namespace

// A refused write that a later write of the same secret overtook leaves that
// later one named: it is the one restored. In a process of its own.
TEST(UserManagerOnARefusingBus, ARefusedWriteLeavesTheLaterWriteOfItsSecretNamed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(refusedWriteThenKeptWrite()), ::testing::ExitedWithCode(0), "");
}

// A token set once the keychain is being read is the one kept, not the one the read finds.
TEST_F(UserManagerTest, ATokenSetWhileTheKeychainIsReadIsKeptOverTheOneRead)
{
    UserManager::sharedUser()->setValuesForKeys(signInReply());
    UserManager::resetForTesting();
    UserManager *user = nullptr;
    {
        const BusAddressHidden hidden;
        user = UserManager::sharedUser();
        ASSERT_FALSE(user->isRestored());
        // Queued behind the probe's answer, which starts the read, and ahead of the read's result.
        QMetaObject::invokeMethod(user, [user] { user->setSessionToken(QStringLiteral("sess-new")); }, Qt::QueuedConnection);
        ASSERT_TRUE(testing_support::waitUntil([user] { return user->isRestored(); }));
    }
    EXPECT_EQ(user->SessionToken(), QStringLiteral("sess-new"));
    EXPECT_EQ(user->guid(), QStringLiteral("g-77")) << "the fields not set meanwhile are read";
    restart();
    EXPECT_EQ(UserManager::sharedUser()->SessionToken(), QStringLiteral("sess-new"));
}
