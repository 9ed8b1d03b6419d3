#include "platform/chat/MessageArchive.h"
#include "platform/chat/RosterStore.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(MessageArchive, GivesTheMessagesOfOneAddressOldestFirst)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("archive.sqlite"));
    const QString tricky = QStringLiteral("x' OR '1'='1");
    {
        MessageArchive archive(path);
        archive.add({QStringLiteral("a@h"), QStringLiteral("k@d"), QStringLiteral("third"), {}, false, 300});
        archive.add({QStringLiteral("a@h"), QStringLiteral("k@d"), QStringLiteral("first"), {}, true, 100});
        archive.add({QStringLiteral("b@h"), QStringLiteral("k@d"), QStringLiteral("other"), {}, false, 200});
        archive.add({QStringLiteral("a@h"), QStringLiteral("k@d"), tricky, {}, false, 100});
    }
    MessageArchive reopened(path);
    const QList<ArchivedMessage> messages = reopened.messages(QStringLiteral("a@h"));
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages.at(0).body, QStringLiteral("first"));
    EXPECT_TRUE(messages.at(0).outgoing);
    EXPECT_EQ(messages.at(1).body, tricky);
    EXPECT_EQ(messages.at(2).body, QStringLiteral("third"));
    EXPECT_TRUE(reopened.messages(tricky).isEmpty());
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
