#include "platform/chat/MessageArchive.h"
#include "platform/chat/RosterStore.h"
#include "platform/chat/SqliteDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

TEST(MessageArchive, GivesTheMessagesOfOneAddressOldestFirst)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("archive.sqlite"));
    const QString tricky = QStringLiteral("x' OR '1'='1");
    {
        MessageArchive archive(path, 10);
        archive.add({QStringLiteral("a@h"), QStringLiteral("k@d"), QStringLiteral("third"), {}, false, 300});
        archive.add({QStringLiteral("a@h"), QStringLiteral("k@d"), QStringLiteral("first"), {}, true, 100});
        archive.add({QStringLiteral("b@h"), QStringLiteral("k@d"), QStringLiteral("other"), {}, false, 200});
        archive.add({QStringLiteral("a@h"), QStringLiteral("k@d"), tricky, {}, false, 100});
    }
    MessageArchive reopened(path, 10);
    const QList<ArchivedMessage> messages = reopened.messages(QStringLiteral("a@h"));
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages.at(0).body, QStringLiteral("first"));
    EXPECT_TRUE(messages.at(0).outgoing);
    EXPECT_EQ(messages.at(1).body, tricky);
    EXPECT_EQ(messages.at(2).body, QStringLiteral("third"));
    EXPECT_TRUE(reopened.messages(tricky).isEmpty());
}

// Each conversation keeps its newest messages, by time and then by arrival; the others are left alone.
TEST(MessageArchive, KeepsTheNewestMessagesOfEachConversation)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("archive.sqlite"));
    const QString a = QStringLiteral("a@h"), b = QStringLiteral("b@h");
    const QString desk = QStringLiteral("k@d"), other = QStringLiteral("j@d");
    {
        MessageArchive archive(path, 3);
        for (int i = 1; i <= 6; ++i)  // the last two share a time
            archive.add({a, desk, QString::number(i), {}, i % 2 == 0, qMin(i, 5) * 100});
        archive.add({a, other, QStringLiteral("other"), {}, false, 50});
        archive.add({b, desk, QStringLiteral("b's"), {}, false, 10});
    }
    MessageArchive reopened(path, 3);
    QStringList kept;
    for (const ArchivedMessage &m : reopened.messages(a))
        kept.append(m.body);
    EXPECT_EQ(kept, (QStringList{QStringLiteral("other"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}));
    ASSERT_EQ(reopened.messages(b).size(), 1);

    // Still bounded as it grows after a reopening.
    reopened.add({a, desk, QStringLiteral("7"), {}, false, 700});
    kept.clear();
    for (const ArchivedMessage &m : reopened.messages(a))
        kept.append(m.body);
    EXPECT_EQ(kept, (QStringList{QStringLiteral("other"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")}));
}

TEST(RosterStore, KeepsEachMembersRosterApart)
{
    QTemporaryDir dir;
    RosterStore roster(dir.filePath(QStringLiteral("roster.sqlite")));
    roster.replace(QStringLiteral("a@h"), {{QStringLiteral("x@h"), {}, QStringLiteral("both"), {}},
                                          {QStringLiteral("y@h"), {}, QStringLiteral("to"), {}}});
    roster.put(QStringLiteral("b@h"), {QStringLiteral("x@h"), QStringLiteral("X"), QStringLiteral("none"), QStringLiteral("subscribe")});
    roster.put(QStringLiteral("a@h"), {QStringLiteral("y@h"), QStringLiteral("Y"), QStringLiteral("both"), {}});
    roster.remove(QStringLiteral("a@h"), QStringLiteral("x@h"));

    const QList<RosterItem> a = roster.items(QStringLiteral("a@h"));
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a.first().jid, QStringLiteral("y@h"));
    EXPECT_EQ(a.first().subscription, QStringLiteral("both"));
    ASSERT_EQ(roster.items(QStringLiteral("b@h")).size(), 1);
    EXPECT_EQ(roster.items(QStringLiteral("b@h")).first().ask, QStringLiteral("subscribe"));
    roster.replace(QStringLiteral("a@h"), {});
    EXPECT_TRUE(roster.items(QStringLiteral("a@h")).isEmpty());
}

// The stores hold message bodies: they and their journals are the owner's alone.
TEST(SqliteDatabase, TheStoreAndItsJournalsAreOwnerOnly)
{
    const QFileDevice::Permissions groupOrOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                   QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                   QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (const bool existedBefore : {false, true}) {
        SCOPED_TRACE(existedBefore ? "a store from before, readable by all" : "a new store");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chat-archive.sqlite"));
        if (existedBefore) {
            SqliteDatabase(path).run(QStringLiteral("CREATE TABLE t (x)"));
            ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions(0x6644)));
        }
        const auto expectOwnerOnly = [&](const QString &suffix) {
            const QFileInfo file(path + suffix);
            ASSERT_TRUE(file.exists()) << suffix.toStdString();
            EXPECT_EQ(file.permissions() & groupOrOthers, 0) << suffix.toStdString();
        };

        SqliteDatabase db(path);
        ASSERT_TRUE(db.isOpen());
        ASSERT_TRUE(db.run(QStringLiteral("CREATE TABLE IF NOT EXISTS t (x)")));
        expectOwnerOnly({});
        ASSERT_TRUE(db.run(QStringLiteral("BEGIN")));
        ASSERT_TRUE(db.run(QStringLiteral("INSERT INTO t VALUES (?)"), {QStringLiteral("body")}));
        expectOwnerOnly(QStringLiteral("-journal"));
        ASSERT_TRUE(db.run(QStringLiteral("COMMIT")));

        ASSERT_TRUE(db.run(QStringLiteral("PRAGMA journal_mode=WAL")));
        ASSERT_TRUE(db.run(QStringLiteral("INSERT INTO t VALUES (?)"), {QStringLiteral("body")}));
        expectOwnerOnly(QStringLiteral("-wal"));
        expectOwnerOnly(QStringLiteral("-shm"));
        EXPECT_EQ(db.rows(QStringLiteral("SELECT count(*) FROM t")).value(0).value(0).toLongLong(), 2);
    }
}
