// The stored transport service conversation: rewritten whole, in order,
// the newest copy winning; the not-sent mark kept, older archives as sent.
#include "customer_service/KeFuConversationStore.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/UserDefaults.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QObject>

// Each of the 300 writes hands over a list one message longer than the last. An older write that
// landed late would leave fewer than 300 items stored, so the comparison checks the order as well
// as the content.
TEST(KeFuConversationStoreTest, WritesEndWithTheNewestCopyAndReadBackInOrder)
{
    testing_support::clearStoredState();
    QVariantList items;
    {
        KeFuConversationStore store(QStringLiteral("77"));
        for (int i = 0; i < 300; ++i) {
            MessageModel model;
            model.setMessageContent(QString::number(i));
            // Only the last message, 299, carries the not-sent mark, so reading back can tell a
            // kept mark from one given to every message.
            items.append(KeFuConversationStore::archive({model, i == 299, 0}));
            store.write(items);
        }
    }  // the queue's jobs are done once the store goes
    EXPECT_EQ(UserDefaults::standard().arrayForKey(QStringLiteral("KeFuModelArray_KEY77")), items);

    KeFuConversationStore again(QStringLiteral("77"));
    QObject context;
    std::optional<KeFuConversationStore::History> read;
    again.load(&context, [&](KeFuConversationStore::History history) { read = std::move(history); });
    // The history arrives through a callback, so the case waits for it; the context and the result
    // are locals that outlive the wait.
    ASSERT_TRUE(testing_support::waitUntil([&] { return read.has_value(); }));
    // Fatal on a wrong size, because first() and last() must not be called on an empty list.
    ASSERT_EQ(read->messages.size(), 300);
    EXPECT_EQ(read->messages.first().model.messageContent(), QStringLiteral("0"));
    EXPECT_EQ(read->messages.last().model.messageContent(), QStringLiteral("299"));
    EXPECT_TRUE(read->messages.last().failed);
    EXPECT_FALSE(read->messages.first().failed);
    EXPECT_EQ(read->items, items);
}

TEST(KeFuConversationStoreTest, ArchivesWithoutTheMarkReadAsSentAndBrokenOnesAreSkipped)
{
    MessageModel model;
    model.setMessageContent(QStringLiteral("旧消息"));
    model.setPerson(true);
    // The model is archived by itself, without the mark that the store's own archive() adds, and
    // has to read as sent.
    const std::optional<KeFuMessage> older = KeFuConversationStore::unarchive(KeyedArchive::archive(model.encodeWithCoder()));
    ASSERT_TRUE(older);
    EXPECT_FALSE(older->failed);
    EXPECT_TRUE(older->model.person());
    EXPECT_FALSE(KeFuConversationStore::unarchive(QByteArray("not an archive")));

    testing_support::clearStoredState();
    // Stored directly under the store's key, with the broken entry first: the good one after it
    // must still be read, leaving one message of two.
    UserDefaults::standard().setArray(KeFuConversationStore::keyFor(QStringLiteral("78")),
                                      {QByteArray("broken"), KeyedArchive::archive(model.encodeWithCoder())});
    KeFuConversationStore store(QStringLiteral("78"));
    QObject context;
    std::optional<KeFuConversationStore::History> read;
    store.load(&context, [&](KeFuConversationStore::History history) { read = std::move(history); });
    ASSERT_TRUE(testing_support::waitUntil([&] { return read.has_value(); }));
    ASSERT_EQ(read->messages.size(), 1);
    EXPECT_EQ(read->messages.first().model.messageContent(), QStringLiteral("旧消息"));
}
