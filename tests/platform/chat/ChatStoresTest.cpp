/*
 * Exercises the SQLite stores for archived messages and roster items, and the database class
 * beneath them, on files in temporary folders. The archive tests let the writing object go and
 * open the file again, so they judge what reached the disk. The later tests look at the files
 * themselves: who may read them, and what becomes of one that can no longer be read.
 */
#include "platform/chat/MessageArchive.h"
#include "platform/chat/RosterStore.h"
#include "platform/chat/SqliteDatabase.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// Messages come back by time, and those of equal time in the order they were added: "first" and
// the tricky text share 100, so they keep their order ahead of "third" at 300.
TEST(MessageArchive, GivesTheMessagesOfOneAddressOldestFirst)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("archive.sqlite"));
    // Pasted into SQL text, this would match every row. It has to come back unchanged as a body,
    // and find nothing as an address.
    const QString tricky = QStringLiteral("x' OR '1'='1");
    {
        // The inner block ends the archive, so the file is closed before it is opened again.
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
        // The times are 100, 200, 300, 400, 500 and 500. With room for three, messages 4, 5 and 6
        // stay.
        for (int i = 1; i <= 6; ++i)  // the last two share a time
            archive.add({a, desk, QString::number(i), {}, i % 2 == 0, qMin(i, 5) * 100});
        // Older than the rest of `a`'s messages, yet it stays, because the limit counts per pair
        // of member and peer and this is another peer.
        archive.add({a, other, QStringLiteral("other"), {}, false, 50});
        archive.add({b, desk, QStringLiteral("b's"), {}, false, 10});
    }
    MessageArchive reopened(path, 3);
    QStringList kept;
    for (const ArchivedMessage &m : reopened.messages(a))
        kept.append(m.body);
    // Reading by member mixes the peers in order of time, so "other" at 50 comes first.
    EXPECT_EQ(kept, (QStringList{QStringLiteral("other"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}));
    ASSERT_EQ(reopened.messages(b).size(), 1);

    // Still bounded as it grows after a reopening.
    reopened.add({a, desk, QStringLiteral("7"), {}, false, 700});
    kept.clear();
    for (const ArchivedMessage &m : reopened.messages(a))
        kept.append(m.body);
    // Message 7 pushed out 4, the oldest left with this peer; "other" is still untouched.
    EXPECT_EQ(kept, (QStringList{QStringLiteral("other"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")}));
}

// `replace` sets a member's whole roster, `put` adds an item or overwrites the one with the same
// jid, and `remove` takes one away. For `a`, y goes from "to" to "both" and x is removed, while
// the x of `b` stays.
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
    // An empty list is a valid roster and clears what was there.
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
            // The temporary closes the database at the end of the statement, so the file exists
            // and is at rest when its permissions are widened.
            SqliteDatabase(path).run(QStringLiteral("CREATE TABLE t (x)"));
            // One hex digit each for owner, user, group and others: 6 is read and write, 4 is
            // read. The group and others can therefore read the file before the store is opened.
            ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions(0x6644)));
        }
        const auto expectOwnerOnly = [&](const QString &suffix) {
            const QFileInfo file(path + suffix);
            // A missing file would report no permissions and pass the next check, so its existence
            // comes first.
            ASSERT_TRUE(file.exists()) << suffix.toStdString();
            EXPECT_EQ(file.permissions() & groupOrOthers, 0) << suffix.toStdString();
        };

        SqliteDatabase db(path);
        ASSERT_TRUE(db.isOpen());
        ASSERT_TRUE(db.run(QStringLiteral("CREATE TABLE IF NOT EXISTS t (x)")));
        expectOwnerOnly({});
        // In SQLite's default mode the rollback journal is there only during a writing
        // transaction. The open transaction keeps it in place to be looked at; COMMIT deletes it.
        ASSERT_TRUE(db.run(QStringLiteral("BEGIN")));
        ASSERT_TRUE(db.run(QStringLiteral("INSERT INTO t VALUES (?)"), {QStringLiteral("body")}));
        expectOwnerOnly(QStringLiteral("-journal"));
        ASSERT_TRUE(db.run(QStringLiteral("COMMIT")));

        // SQLite cannot switch to WAL inside a transaction, so this follows the COMMIT. The `-wal`
        // and `-shm` files then last while the connection is open.
        ASSERT_TRUE(db.run(QStringLiteral("PRAGMA journal_mode=WAL")));
        ASSERT_TRUE(db.run(QStringLiteral("INSERT INTO t VALUES (?)"), {QStringLiteral("body")}));
        expectOwnerOnly(QStringLiteral("-wal"));
        expectOwnerOnly(QStringLiteral("-shm"));
        // One row from each journal mode.
        EXPECT_EQ(db.rows(QStringLiteral("SELECT count(*) FROM t")).value(0).value(0).toLongLong(), 2);
    }
}

// A store that cannot be read (not a database, or cut short) is set aside as
// it was, with a log line, and a new one in its place keeps what comes next.
TEST(ChatStores, AStoreThatCannotBeReadIsSetAsideAndANewOneKeepsWhatComesNext)
{
    const QString a = QStringLiteral("a@h");
    struct Store {
        const char *name;
        // Makes the store with many rows, over many pages.
        std::function<void(const QString &path)> fill;
        // What the member's use finds at first, and after a write and a reopening.
        std::function<QStringList(const QString &path)> firstRead;
        std::function<QStringList(const QString &path)> writeAndReopen;
    };
    // The recursive query counts `i` from 0 to 1999 and `insert` selects from it, so one statement
    // writes 2000 rows. With 400 characters of padding in each, that is about 800,000 bytes,
    // enough for half the file to hold many pages.
    const auto bulk = [](const QString &path, const QString &insert) {
        ASSERT_TRUE(SqliteDatabase(path).run(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) ") + insert));
    };
    const auto bodies = [a](MessageArchive &archive) {
        QStringList found;
        for (const ArchivedMessage &m : archive.messages(a))
            found.append(m.body);
        return found;
    };
    const auto jids = [a](RosterStore &roster) {
        QStringList found;
        for (const RosterItem &item : roster.items(a))
            found.append(item.jid);
        return found;
    };
    const Store stores[] = {
        {"message archive",
         [&](const QString &path) {
             // Creates the table and closes the file again. The limit of 5000 lies above the 2000
             // rows, so trimming plays no part here.
             MessageArchive(path, 5000);
             bulk(path, QStringLiteral("INSERT INTO message (stream, peer, body, outgoing, timestamp) "
                                       "SELECT 'a@h', 'k@d', printf('%0400d', i), 0, i FROM n"));
         },
         [&](const QString &path) {
             MessageArchive archive(path, 5000);
             return bodies(archive);
         },
         [&](const QString &path) {
             // The temporary is gone at the end of the statement, so `reopened` reads the row from
             // the file.
             MessageArchive(path, 5000).add({a, QStringLiteral("k@d"), QStringLiteral("next"), {}, false, 1});
             MessageArchive reopened(path, 5000);
             return bodies(reopened);
         }},
        {"roster",
         [&](const QString &path) {
             // Needs a name: `RosterStore(path);` alone would declare a variable called `path`
             // instead of making a store.
             RosterStore store(path);
             bulk(path, QStringLiteral("INSERT INTO roster (stream, jid, name, subscription) "
                                       "SELECT 'a@h', i || '@h', printf('%0400d', i), 'both' FROM n"));
         },
         [&](const QString &path) {
             RosterStore roster(path);
             return jids(roster);
         },
         [&](const QString &path) {
             RosterStore(path).put(a, {QStringLiteral("next@h"), {}, QStringLiteral("both"), {}});
             RosterStore reopened(path);
             return jids(reopened);
         }},
    };
    // An SQLite file begins with a fixed header text, which this lacks.
    const QByteArray garbage(8192, 'x');
    for (const Store &store : stores) {
        for (const bool cutShort : {false, true}) {
            SCOPED_TRACE(std::string(store.name) + (cutShort ? ", cut short" : ", not a database"));
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("store.sqlite"));
            QFile file(path);
            if (cutShort) {
                store.fill(path);
                // The header stays intact but the later pages are missing, so the damage differs
                // from that of a file which is no database from its first byte.
                ASSERT_TRUE(file.resize(file.size() / 2));
            } else {
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(garbage);
                file.close();
            }
            // Taken before the first use, which moves the file away and puts a new one under the
            // same name.
            const qint64 spoiledSize = QFileInfo(path).size();
            LogCapture log;
            EXPECT_EQ(store.firstRead(path), QStringList());
            // Just the new row: it outlasted a reopening, and none of the old rows came back.
            EXPECT_EQ(store.writeAndReopen(path).size(), 1);

            const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("store.sqlite.damaged-*")}, QDir::Files);
            // One file for several openings, so the new store was not set aside in its turn.
            ASSERT_EQ(aside.size(), 1) << qPrintable(QDir(dir.path()).entryList().join(' '));
            QFile kept(dir.filePath(aside.first()));
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.size(), spoiledSize) << "set aside as it was";
            // For the cut store only the size is compared, as its bytes were not kept.
            if (!cutShort)
                EXPECT_EQ(kept.readAll(), garbage);
            EXPECT_TRUE(log.lines().join('\n').contains(QStringLiteral("could not be read; set aside as ") + kept.fileName()))
                << qPrintable(log.lines().join('\n'));
        }
    }
}
