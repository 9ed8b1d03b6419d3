/*
 * Tests what the app keeps between runs: defaults in a file, keyed archives, keychain items and
 * the folder that holds the files. The defaults tests change values through the shared
 * UserDefaults object and then call reload(), which replaces what is in memory with what the file
 * holds, as a restart would. Damaged input is built byte by byte with QDataStream and given to
 * both the defaults and the archive reader. The stores outlive a test, so the tests of files clear
 * them first; the keychain tests need a running secret service, except the one that brings its own
 * hung bus.
 */
#include "platform/core/AppDataFolder.h"
#include "platform/core/Dispatch.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/Keychain.h"
#include "platform/core/UserDefaults.h"
#include "tests/support/HungBus.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QBitArray>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPolygon>
#include <QTimer>

#include <functional>

namespace {

// Any of these bits left on a file or folder means that someone other than its owner has access.
const QFileDevice::Permissions groupOrOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                               QFileDevice::WriteOther | QFileDevice::ExeOther;

// A map of one key whose value is `depth` lists, each in the next, as QDataStream writes them
// after `header`; or, with `claimedCount`, one list that claims that many elements and holds none.
QByteArray storedMap(const std::function<void(QDataStream &)> &header, int depth, quint32 claimedCount = 1,
                     QMetaType::Type listType = QMetaType::QVariantList)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    header(stream);
    // QDataStream writes a map as its count, then each key and value. Here that is one entry, "k".
    stream << quint32(1) << QStringLiteral("k");
    // A stored QVariant is its type, a null flag and its value, and a list's value starts with its
    // count. With a count of 1, the next round's list is the one element of this list.
    for (int i = 0; i < depth; ++i)
        stream << quint32(listType) << qint8(0) << claimedCount;
    // The innermost list still needs its element. With any other count the bytes end right after
    // the claim, so a reader that trusts the count would look for elements that are not there.
    if (claimedCount == 1)
        stream << QVariant(true);
    return bytes;
}

// The two formats differ in what comes before the map: a 32-bit tag here, and another tag with a
// 16-bit number in an archive.
void defaultsHeader(QDataStream &stream) { stream << quint32(0x54564455); }
void archiveHeader(QDataStream &stream) { stream << quint32(0x54564b41) << quint16(1); }

// A map of the one key "k" holding `value`, after `header`.
QByteArray storedMapOf(const std::function<void(QDataStream &)> &header, const QVariant &value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    header(stream);
    // The value goes through QVariant's own operator, so the bytes are well formed and its type is
    // the one thing left to refuse.
    stream << quint32(1) << QStringLiteral("k") << value;
    return bytes;
}

// The arguments for one storedMap() call whose result both readers must refuse, with a name for
// the failure message.
struct HostileNesting {
    const char *name;
    int depth;
    // 1 builds lists that really nest; any other number is a claim with nothing behind it.
    quint32 claimedCount;
    QMetaType::Type listType = QMetaType::QVariantList;
};
// The 64 here belongs with the 63 that the archive test accepts and with the loop that builds the
// deepest allowed value. If the bound changes, all three have to change.
const HostileNesting hostileNestings[] = {
    {"50,000 nested lists", 50000, 1},
    {"64 nested lists, one past the bound", 64, 1},
    {"a list that claims 4 billion elements", 1, 0xffffffffu},
    {"a list of text that claims 185 million items", 1, 0x0b0b0b0bu, QMetaType::QStringList}};

}  // namespace

TEST(UserDefaults, ValuesSurviveARestartWithTheirTypes)
{
    testing_support::clearStoredState();
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setBool(QStringLiteral("everLaunched"), true);
    defaults.setString(QStringLiteral("lastVersion"), QStringLiteral("1.25"));
    defaults.setDouble(QStringLiteral("ratio"), 0.5);
    // The length is given because the data starts with a zero byte, at which a plain literal would
    // end.
    defaults.setData(QStringLiteral("archive"), QByteArray("\x00\x01\xff", 3));
    defaults.setArray(QStringLiteral("ids"), {QStringLiteral("7"), QByteArray("\x01", 1)});
    defaults.setString(QStringLiteral("gone"), QStringLiteral("x"));
    defaults.removeObject(QStringLiteral("gone"));
    defaults.setValues({{QStringLiteral("firstLaunch"), true}, {QStringLiteral("count"), 3}});

    // From here on the values come from the file, so the checks cover their types as stored, and
    // the removal of "gone" too.
    defaults.reload();
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("everLaunched")));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("lastVersion")), QStringLiteral("1.25"));
    // Text that spells a number can be read as a number, but not the other way round, as the check
    // on "ratio" below shows.
    EXPECT_DOUBLE_EQ(defaults.doubleForKey(QStringLiteral("lastVersion")), 1.25);
    EXPECT_DOUBLE_EQ(defaults.doubleForKey(QStringLiteral("ratio")), 0.5);
    EXPECT_EQ(defaults.dataForKey(QStringLiteral("archive")), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(defaults.arrayForKey(QStringLiteral("ids")), QVariantList({QStringLiteral("7"), QByteArray("\x01", 1)}));
    EXPECT_TRUE(defaults.arrayForKey(QStringLiteral("lastVersion")).isEmpty()) << "text is not an array";
    EXPECT_FALSE(defaults.contains(QStringLiteral("gone")));
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("firstLaunch")));
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("count")), 3);
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("missing")));
    EXPECT_TRUE(defaults.stringForKey(QStringLiteral("ratio")).isNull()) << "a number is not text";
}

TEST(UserDefaults, HeldChangesAreReadAtOnceAndWrittenTogetherWhenResumed)
{
    testing_support::clearStoredState();
    UserDefaults &defaults = UserDefaults::standard();
    // Written before the hold, so there is a file to compare with and a stored key to remove.
    defaults.setString(QStringLiteral("kept"), QStringLiteral("1"));
    QFile file(AppDataFolder::file(QStringLiteral("userdefaults.dat")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // Until resumeWrites(), changes and removals show in memory while the file stays as it was.
    defaults.holdWrites();
    defaults.setBool(QStringLiteral("firstLaunch"), true);
    defaults.removeObject(QStringLiteral("kept"));
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("firstLaunch")));
    EXPECT_FALSE(defaults.contains(QStringLiteral("kept")));
    // Opened again by its path, so a new file put in the old one's place would be noticed too.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before) << "held changes were written";
    file.close();

    defaults.resumeWrites();
    // Without this the checks would pass from memory alone and say nothing about the file.
    defaults.reload();
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("firstLaunch")));
    EXPECT_FALSE(defaults.contains(QStringLiteral("kept")));
}

TEST(UserDefaults, FileIsOwnerOnlyAndAGarbledFileReadsAsEmpty)
{
    testing_support::clearStoredState();
    UserDefaults::standard().setString(QStringLiteral("k"), QStringLiteral("v"));
    const QString path = AppDataFolder::file(QStringLiteral("userdefaults.dat"));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // Written past UserDefaults, which still has "k" in memory until it reloads.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a defaults file");
    file.close();
    UserDefaults::standard().reload();
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("k")));
}

TEST(UserDefaults, AFileNestedTooDeepOrClaimingTooMuchIsSetAsideAndTheValuesStartEmpty)
{
    for (const HostileNesting &c : hostileNestings) {
        SCOPED_TRACE(c.name);
        testing_support::clearStoredState();
        const QByteArray hostile = storedMap(defaultsHeader, c.depth, c.claimedCount, c.listType);
        ASSERT_TRUE(AppDataFolder::writeAtomically(QStringLiteral("userdefaults.dat"), hostile));
        UserDefaults::standard().reload();
        EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("k")));

        // The refused file is kept byte for byte under another name, so its contents are not lost
        // when the next value is written.
        QFile aside(AppDataFolder::file(QStringLiteral("userdefaults.dat.corrupt")));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), hostile);
        // Setting the file aside must leave the store usable: a new value is written and read
        // back.
        UserDefaults::standard().setString(QStringLiteral("next"), QStringLiteral("v"));
        UserDefaults::standard().reload();
        EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("next")), QStringLiteral("v"));
    }
}

// Only plain values and the containers are read back: a type whose reading
// allocates by a count in the file, or holds others, refuses the whole file.
TEST(UserDefaults, AFileHoldingAValueOfAnotherTypeIsSetAside)
{
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QList<std::pair<const char *, QVariant>> others{
        {"bits", QVariant(QBitArray(16, true))},
        {"picture", QVariant(picture)},
        {"polygon", QVariant(QPolygon({QPoint(1, 2), QPoint(3, 4)}))},
    };
    for (const auto &[name, value] : others) {
        SCOPED_TRACE(name);
        testing_support::clearStoredState();
        ASSERT_TRUE(AppDataFolder::writeAtomically(QStringLiteral("userdefaults.dat"), storedMapOf(defaultsHeader, value)));
        UserDefaults::standard().reload();
        EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("k")));
        EXPECT_TRUE(QFile::exists(AppDataFolder::file(QStringLiteral("userdefaults.dat.corrupt"))));
        // The archive reader refuses the same types, but has no file to set aside and just returns
        // nothing.
        EXPECT_FALSE(KeyedArchive::unarchive(storedMapOf(archiveHeader, value)).has_value());
    }
}

TEST(UserDefaults, ValuesNestedAsDeepAsTheBoundAllowSurviveARestart)
{
    testing_support::clearStoredState();
    // The map with the leaf is level 1 and the loop adds levels 2 to 63, one below the 64 that is
    // refused. Even levels are hashes and odd ones lists, so all three containers are covered.
    QVariant nested = QVariantMap{{QStringLiteral("leaf"), QStringLiteral("叶")}};
    for (int depth = 2; depth < 64; ++depth)
        nested = depth % 2 ? QVariant(QVariantList{nested, depth}) : QVariant(QVariantHash{{QStringLiteral("h"), nested}});
    const QVariant names = QStringList{QStringLiteral("a"), QStringLiteral("乙")};
    UserDefaults::standard().setValues(
        {{QStringLiteral("deep"), nested}, {QStringLiteral("flat"), 1.5}, {QStringLiteral("names"), names}});
    UserDefaults::standard().reload();
    // QVariants of different container types are not equal, so a hash that came back as a map, or
    // a QStringList as a QVariantList, would fail here.
    EXPECT_EQ(UserDefaults::standard().objectForKey(QStringLiteral("deep")), nested);
    EXPECT_EQ(UserDefaults::standard().objectForKey(QStringLiteral("names")), names);
    EXPECT_DOUBLE_EQ(UserDefaults::standard().doubleForKey(QStringLiteral("flat")), 1.5);
    EXPECT_FALSE(QFile::exists(AppDataFolder::file(QStringLiteral("userdefaults.dat.corrupt"))));
}

TEST(KeyedArchive, RoundTripKeepsAbsentFieldsAbsentAndRejectsGarbage)
{
    const QVariantMap fields{{QStringLiteral("nick_name"), QStringLiteral("小明")},
                             {QStringLiteral("memberid"), QStringLiteral("42")}};
    const auto restored = KeyedArchive::unarchive(KeyedArchive::archive(fields));
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(*restored, fields);
    // A field that was not archived stays missing and does not come back as an empty value.
    EXPECT_FALSE(restored->contains(QStringLiteral("guid")));
    EXPECT_FALSE(KeyedArchive::unarchive(QByteArray("garbage")).has_value());
    EXPECT_FALSE(KeyedArchive::unarchive(QByteArray()).has_value());
    for (const HostileNesting &c : hostileNestings)
        EXPECT_FALSE(KeyedArchive::unarchive(storedMap(archiveHeader, c.depth, c.claimedCount, c.listType)).has_value())
            << c.name;
    EXPECT_TRUE(KeyedArchive::unarchive(storedMap(archiveHeader, 63)).has_value()) << "within the bound";
}

TEST(Keychain, StoresReadsReplacesAndRemovesItems)
{
    const QString account = QStringLiteral("password");
    ASSERT_TRUE(Keychain::setPassword(account, QStringLiteral("pa ss 密码"))) << "is a secret service running?";
    // value_or() turns a missing item into an empty text, so the check fails cleanly where
    // dereferencing an empty optional would be undefined.
    EXPECT_EQ(Keychain::password(account).value_or(QString()), QStringLiteral("pa ss 密码"));
    ASSERT_TRUE(Keychain::setPassword(account, QStringLiteral("second")));
    EXPECT_EQ(Keychain::password(account).value_or(QString()), QStringLiteral("second"));
    ASSERT_TRUE(Keychain::remove(account));
    EXPECT_FALSE(Keychain::password(account).has_value());
    EXPECT_TRUE(Keychain::remove(account)) << "removing a missing item is not an error";
}

TEST(Keychain, CallsRunNoOtherWorkOfTheMainThreadWhileTheyWait)
{
    QObject context;
    QStringList ran;
    // Three kinds of work are left waiting for the main thread. A keychain call that ran the event
    // loop while it waited would run them in the middle of the caller's code.
    QTimer::singleShot(0, &context, [&] { ran << "timer"; });
    dispatch::mainAfter(0, &context, [&] { ran << "delayed"; });
    dispatch::mainAsync([&] { ran << "queued"; });

    const QString account = QStringLiteral("token");
    ASSERT_TRUE(Keychain::setPassword(account, QStringLiteral("t-1"))) << "is a secret service running?";
    EXPECT_EQ(Keychain::password(account).value_or(QString()), QStringLiteral("t-1"));
    EXPECT_TRUE(Keychain::remove(account));
    EXPECT_TRUE(ran.isEmpty()) << ran.join(QLatin1Char(' ')).toStdString() << " ran inside a keychain call";

    // Once the loop runs, all three arrive, which shows that they really were waiting during the
    // calls.
    EXPECT_TRUE(testing_support::waitUntil([&] { return ran.size() == 3; }));
}

// With a session bus that takes the connection and never answers, a call
// gives up at its deadline and reads as no item, with a log line, and the
// calls after it fail at once. In a process of its own: the bus stays hung in it.
TEST(KeychainOnAHungBus, ACallGivesUpAtItsDeadlineAsNoItemAndTheNextFailsAtOnce)
{
    // In this style the child runs the test program afresh instead of going on from a fork, so it
    // does not inherit the keychain's state from earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code carries the results and the time limit, and the pattern checks the log. The
    // read uses up the deadline and the store after it fails at once, so the messages must come in
    // that order, with other lines allowed between them.
    EXPECT_EXIT(
        {
            HungBus bus;
            QElapsedTimer elapsed;
            elapsed.start();
            const bool found = Keychain::password(QStringLiteral("token")).has_value();
            const bool stored = Keychain::setPassword(QStringLiteral("token"), QStringLiteral("t-2"));
            // Far short of the minutes the bus would take to give up by itself.
            std::_Exit(bus.listening() && !found && !stored && elapsed.elapsed() < 20000 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "keychain: the secret store did not answer within 5 s; could not read the item for token(.|\n)*"
        "keychain: the secret store has not answered an earlier call; could not store the item for token");
}

TEST(AppDataFolder, AFolderThatWasThereAlreadyBecomesOwnerOnly)
{
    testing_support::clearStoredState();
    const QString folder = AppDataFolder::path();
    // In Qt's permission values the highest digit is the owner's and the last two are the group's
    // and others'. The first two cases are too open; 0x5000 lacks the owner's write permission,
    // which has to be added.
    for (const QFileDevice::Permissions before :
         {QFileDevice::Permissions(0x7755), QFileDevice::Permissions(0x7777), QFileDevice::Permissions(0x5000)}) {
        SCOPED_TRACE(QString::number(int(before), 16).toStdString());
        ASSERT_TRUE(QFile::setPermissions(folder, before));
        // Called for its effect, not its result: asking for a file's path puts the folder's
        // permissions right.
        AppDataFolder::file(QStringLiteral("userdefaults.dat"));
        const QFileDevice::Permissions after = QFileInfo(folder).permissions();
        EXPECT_EQ(after & groupOrOthers, 0);
        EXPECT_EQ(after & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

TEST(AppDataFolder, EveryFileTheDefaultsAndArchivesWriteIsOwnerOnly)
{
    testing_support::clearStoredState();
    const QString existing = AppDataFolder::file(QStringLiteral("userdefaults.dat"));
    QFile loose(existing);
    ASSERT_TRUE(loose.open(QIODevice::WriteOnly));
    loose.close();
    ASSERT_TRUE(QFile::setPermissions(existing, QFileDevice::Permissions(0x6644)));  // from an older build
    // The file is still empty. Reading it must not leave a set-aside copy, which would raise the
    // count below to 3.
    UserDefaults::standard().reload();

    UserDefaults::standard().setString(QStringLiteral("k"), QStringLiteral("v"));
    // The archive is stored as a value inside the defaults file and gets no file of its own.
    UserDefaults::standard().setData(QStringLiteral("usermanager"),
                                     KeyedArchive::archive({{QStringLiteral("guid"), QStringLiteral("g")}}));
    ASSERT_TRUE(AppDataFolder::writeAtomically(QStringLiteral("other.dat"), "x"));

    int files = 0;
    // Hidden files are listed too, so a temporary file left behind under a dotted name would be
    // counted and checked.
    for (QDirIterator it(AppDataFolder::path(), QDir::Files | QDir::Hidden); it.hasNext();) {
        const QString path = it.next();
        ++files;
        EXPECT_EQ(QFileInfo(path).permissions() & groupOrOthers, 0) << path.toStdString();
    }
    // The two are userdefaults.dat, whose looser permissions had to be tightened by the write, and
    // other.dat.
    EXPECT_EQ(files, 2);
}
