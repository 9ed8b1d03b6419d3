// The service chat's list without a screen: one row per message whatever
// pages, arrivals, resends and deletions do, and each change finding its
// message by id.
#include "customer_service/ServiceChatList.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>

using testing_support::waitUntil;
using Message = CustomerServiceMessage;

namespace {

constexpr qint64 kStart = 1767585600000;  // 2026-01-05 12:00 GMT+8
constexpr qint64 kMinute = 60000;

Message message(const QString &id, qint64 time)
{
    Message made;
    made.messageId = id;
    made.conversationId = QStringLiteral("desk");
    made.timestamp = time;
    made.body.text = id;
    return made;
}

// Messages kept in time order (then in the order added), paged as the
// client's store pages them.
class FakeStore {
public:
    void add(const Message &added)
    {
        QMutexLocker locker(&m_lock);
        const auto at = std::upper_bound(m_messages.begin(), m_messages.end(), added.timestamp,
                                         [](qint64 time, const Message &m) { return time < m.timestamp; });
        m_messages.insert(at, added);
    }
    void remove(const QString &id)
    {
        QMutexLocker locker(&m_lock);
        m_messages.removeIf([&](const Message &m) { return m.messageId == id; });
    }
    QList<Message> page(const QString &beforeId, int count, QString *error)
    {
        QMutexLocker locker(&m_lock);
        qsizetype end = m_messages.size();
        if (!beforeId.isEmpty()) {
            end = std::find_if(m_messages.cbegin(), m_messages.cend(),
                               [&](const Message &m) { return m.messageId == beforeId; }) - m_messages.cbegin();
            if (end == m_messages.size()) {
                *error = QStringLiteral("no such message");
                return {};
            }
        }
        const qsizetype begin = std::max<qsizetype>(0, end - count);
        return m_messages.mid(begin, end - begin);
    }

private:
    QMutex m_lock;
    QList<Message> m_messages;
};

// Plays the owner's table: the rows it was told of.
struct TableStandIn : ServiceChatList::Observer {
    int rows = 0;
    const ServiceChatList *list = nullptr;
    void rowsAppended(int first, int count) override
    {
        EXPECT_EQ(first, rows) << "appended at the end";
        rows += count;
    }
    void pageInserted(const QList<Message> &, int count, bool firstRowRemoved) override
    {
        rows += count - (firstRowRemoved ? 1 : 0);
    }
    void rowReplaced(int row, const MessageModelPtr &) override { EXPECT_LT(row, rows); }
    void rowsRemoved(const QList<int> &removed, const MessageModelPtr &) override { rows -= int(removed.size()); }
    void rowsReset() override { rows = int(list->rows().size()); }
};

// A list over a store of its own, as a chat screen would hold it.
struct ListUnderTest {
    static constexpr int pageSize = 2;

    ListUnderTest()
    {
        table.list = &list;
        for (const auto &[id, time] : {std::pair{"a", kStart}, {"b", kStart + kMinute}, {"c", kStart + 2 * kMinute}})
            store.add(message(QString::fromLatin1(id), time));
    }
    // A page, and the list once it has applied it (or found nothing).
    void pull()
    {
        list.loadOlderPage(pageSize);
        settle();
    }
    // Everything queued so far is applied: a marker that arrives after it shows.
    void settle()
    {
        const QString marker = QStringLiteral("marker%1").arg(++markers);
        list.append(message(marker, kStart + 1000 * kMinute));
        ASSERT_TRUE(waitUntil([&] { return list.modelOf(marker) != nullptr; }));
        list.remove(marker);
        ASSERT_TRUE(waitUntil([&] { return list.modelOf(marker) == nullptr; }));
    }
    QStringList ids() const
    {
        QStringList out;
        for (const Message &m : list.messages())
            out.append(m.messageId);
        return out;
    }
    // One message row per message, in the list's order, under a first time
    // row, never two time rows in a row; the table told of every row.
    ::testing::AssertionResult inStep() const
    {
        QStringList rowIds;
        const QList<MessageRow> &rows = list.rows();
        for (int i = 0; i < rows.size(); ++i) {
            if (const auto *model = std::get_if<MessageModelPtr>(&rows.at(i)))
                rowIds.append((*model)->message.messageId);
            else if (i + 1 == rows.size() || std::holds_alternative<QString>(rows.at(i + 1)))
                return ::testing::AssertionFailure() << "time row " << i << " heads nothing";
        }
        if (!rows.isEmpty() && !std::holds_alternative<QString>(rows.first()))
            return ::testing::AssertionFailure() << "no time row first";
        if (rowIds != ids())
            return ::testing::AssertionFailure() << "rows " << rowIds.join(' ').toStdString() << ", messages "
                                                 << ids().join(' ').toStdString();
        if (table.rows != rows.size())
            return ::testing::AssertionFailure() << "the table has " << table.rows << " of " << rows.size() << " rows";
        return ::testing::AssertionSuccess();
    }

    FakeStore store;
    TableStandIn table;
    ServiceChatList list{[this](const QString &beforeId, int count,
                                QString *error) { return store.page(beforeId, count, error); },
                         &table};
    int markers = 0;
};

}  // namespace

// Stored: a, b and c a minute apart; pages of two.
TEST(ServiceChatListTest, PagesNeverGiveAMessageASecondRow)
{
    struct Case {
        const char *name;
        std::function<void(ListUnderTest &)> steps;
        QStringList ids;
    };
    const Case cases[] = {
        {"an arrival stamped ten minutes behind, then a pull",
         [](ListUnderTest &t) {
             t.pull();
             const Message late = message(QStringLiteral("late"), kStart + kMinute - 10 * kMinute);
             t.store.add(late);
             t.list.append(late);
             t.pull();
         },
         {"a", "b", "c", "late"}},
        {"a resent message moved to the end, then a pull",
         [](ListUnderTest &t) {
             t.pull();
             Message sent = message(QStringLiteral("b"), kStart + kMinute);
             sent.status = Message::Status::Succeed;
             t.list.moveToEnd(sent);
             t.pull();
         },
         {"a", "c", "b"}},
        {"the oldest message of the pages deleted, then a pull",
         [](ListUnderTest &t) {
             t.pull();
             t.store.remove(QStringLiteral("b"));
             t.list.remove(QStringLiteral("b"));
             t.pull();
         },
         {"a", "c"}},
        {"the first page holding a message that arrived before it",
         [](ListUnderTest &t) {
             t.list.append(message(QStringLiteral("c"), kStart + 2 * kMinute));
             t.pull();
             t.pull();
         },
         {"a", "b", "c"}},
        {"pulls past the oldest message",
         [](ListUnderTest &t) {
             t.pull();
             t.pull();
             t.pull();
         },
         {"a", "b", "c"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ListUnderTest chat;
        c.steps(chat);
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(chat.ids(), c.ids);
        EXPECT_TRUE(chat.inStep());
    }
}

// After the rows moved (a page in front, a send moved to the end), an
// update and a removal reach the message they name, and only it.
TEST(ServiceChatListTest, ChangesFindTheirMessageByIdWhereverItsRowIs)
{
    ListUnderTest chat;
    chat.pull();
    chat.pull();
    Message sent = message(QStringLiteral("b"), kStart + kMinute);
    sent.status = Message::Status::Succeed;
    chat.list.moveToEnd(sent);
    chat.settle();
    ASSERT_EQ(chat.ids(), (QStringList{"a", "c", "b"}));

    Message failed = message(QStringLiteral("a"), kStart);
    failed.status = Message::Status::Failed;
    chat.list.update(failed);
    chat.list.remove(QStringLiteral("c"));
    chat.list.update(message(QStringLiteral("absent"), kStart));
    chat.list.remove(QStringLiteral("absent"));
    chat.settle();
    EXPECT_EQ(chat.ids(), (QStringList{"a", "b"}));
    ASSERT_TRUE(chat.list.modelOf(QStringLiteral("a")));
    EXPECT_EQ(chat.list.modelOf(QStringLiteral("a"))->message.status, Message::Status::Failed);
    EXPECT_EQ(chat.list.messages().first().status, Message::Status::Failed);
    EXPECT_EQ(chat.list.modelOf(QStringLiteral("b"))->message.status, Message::Status::Succeed);
    EXPECT_TRUE(chat.inStep());
}
