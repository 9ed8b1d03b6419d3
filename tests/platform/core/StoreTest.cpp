#include "platform/core/AppDataFolder.h"
#include "platform/core/Dispatch.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/Keychain.h"
#include "platform/core/UserDefaults.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

const QFileDevice::Permissions groupOrOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                               QFileDevice::WriteOther | QFileDevice::ExeOther;

}  // namespace

TEST(UserDefaults, ValuesSurviveARestartWithTheirTypes)
{
    testing_support::clearStoredState();
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setBool(QStringLiteral("everLaunched"), true);
    defaults.setString(QStringLiteral("lastVersion"), QStringLiteral("1.25"));
    defaults.setDouble(QStringLiteral("ratio"), 0.5);
    defaults.setData(QStringLiteral("archive"), QByteArray("\x00\x01\xff", 3));
    defaults.setArray(QStringLiteral("ids"), {QStringLiteral("7"), QByteArray("\x01", 1)});
    defaults.setString(QStringLiteral("gone"), QStringLiteral("x"));
    defaults.removeObject(QStringLiteral("gone"));
    defaults.setValues({{QStringLiteral("firstLaunch"), true}, {QStringLiteral("count"), 3}});

    defaults.reload();
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("everLaunched")));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("lastVersion")), QStringLiteral("1.25"));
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
    defaults.setString(QStringLiteral("kept"), QStringLiteral("1"));
    QFile file(AppDataFolder::file(QStringLiteral("userdefaults.dat")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    defaults.holdWrites();
    defaults.setBool(QStringLiteral("firstLaunch"), true);
    defaults.removeObject(QStringLiteral("kept"));
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("firstLaunch")));
    EXPECT_FALSE(defaults.contains(QStringLiteral("kept")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before) << "held changes were written";
    file.close();

    defaults.resumeWrites();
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

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a defaults file");
    file.close();
    UserDefaults::standard().reload();
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("k")));
}

TEST(KeyedArchive, RoundTripKeepsAbsentFieldsAbsentAndRejectsGarbage)
{
    const QVariantMap fields{{QStringLiteral("nick_name"), QStringLiteral("小明")},
                             {QStringLiteral("memberid"), QStringLiteral("42")}};
    const auto restored = KeyedArchive::unarchive(KeyedArchive::archive(fields));
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(*restored, fields);
    EXPECT_FALSE(restored->contains(QStringLiteral("guid")));
    EXPECT_FALSE(KeyedArchive::unarchive(QByteArray("garbage")).has_value());
    EXPECT_FALSE(KeyedArchive::unarchive(QByteArray()).has_value());
}

TEST(Keychain, StoresReadsReplacesAndRemovesItems)
{
    const QString account = QStringLiteral("password");
    ASSERT_TRUE(Keychain::setPassword(account, QStringLiteral("pa ss 密码"))) << "is a secret service running?";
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
    QTimer::singleShot(0, &context, [&] { ran << "timer"; });
    dispatch::mainAfter(0, &context, [&] { ran << "delayed"; });
    dispatch::mainAsync([&] { ran << "queued"; });

    const QString account = QStringLiteral("token");
    ASSERT_TRUE(Keychain::setPassword(account, QStringLiteral("t-1"))) << "is a secret service running?";
    EXPECT_EQ(Keychain::password(account).value_or(QString()), QStringLiteral("t-1"));
    EXPECT_TRUE(Keychain::remove(account));
    EXPECT_TRUE(ran.isEmpty()) << ran.join(QLatin1Char(' ')).toStdString() << " ran inside a keychain call";

    EXPECT_TRUE(testing_support::waitUntil([&] { return ran.size() == 3; }));
}

TEST(AppDataFolder, AFolderThatWasThereAlreadyBecomesOwnerOnly)
{
    testing_support::clearStoredState();
    const QString folder = AppDataFolder::path();
    for (const QFileDevice::Permissions before :
         {QFileDevice::Permissions(0x7755), QFileDevice::Permissions(0x7777), QFileDevice::Permissions(0x5000)}) {
        SCOPED_TRACE(QString::number(int(before), 16).toStdString());
        ASSERT_TRUE(QFile::setPermissions(folder, before));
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
    UserDefaults::standard().reload();

    UserDefaults::standard().setString(QStringLiteral("k"), QStringLiteral("v"));
    UserDefaults::standard().setData(QStringLiteral("usermanager"),
                                     KeyedArchive::archive({{QStringLiteral("guid"), QStringLiteral("g")}}));
    ASSERT_TRUE(AppDataFolder::writeAtomically(QStringLiteral("other.dat"), "x"));

    int files = 0;
    for (QDirIterator it(AppDataFolder::path(), QDir::Files | QDir::Hidden); it.hasNext();) {
        const QString path = it.next();
        ++files;
        EXPECT_EQ(QFileInfo(path).permissions() & groupOrOthers, 0) << path.toStdString();
    }
    EXPECT_EQ(files, 2);
}
