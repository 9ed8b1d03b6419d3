/*
 * Checks the room's message list and the mapping from type texts to message kinds, without a
 * server or a screen. The list cases append numbered messages and read back the two parallel
 * lists, the serials that append returns and the scroll signals. The remaining cases are tables of
 * type texts with the answer expected for each.
 */
#include "chatroom/RoomMessageList.h"
#include "chatroom/MessageKind.h"

#include <gtest/gtest.h>

namespace {

MessageModel numbered(int i)
{
    MessageModel model;
    model.setMessageContent(QString::number(i));
    model.setType(QStringLiteral("1"));
    return model;
}

}  // namespace

TEST(RoomMessageListTest, KeepsTheNewestRowsWithTheirMessages)
{
    RoomMessageList list;
    quint64 first = 0, last = 0;
    // Rows 0 to 1499 go in and the oldest 500 fall out, so row 500 comes first and the capacity
    // works out at 1000.
    for (int i = 0; i < 1500; ++i) {
        RoomRow row;
        row.text.text = QString::number(i);
        last = list.append(row, numbered(i), RoomMessageList::Scroll::Received);
        if (i == 0)
            first = last;
    }
    ASSERT_EQ(list.count(), RoomMessageList::capacity);
    ASSERT_EQ(list.arrMessageModel().size(), RoomMessageList::capacity);
    // Rows and messages are paired by index alone: trimming one list without the other would shift
    // every later pair.
    for (qsizetype i = 0; i < list.count(); ++i)
        ASSERT_EQ(list.arrModelData().at(i).text.text, list.arrMessageModel().at(i).messageContent());
    EXPECT_EQ(list.arrMessageModel().first().messageContent(), QStringLiteral("500"));
    EXPECT_EQ(list.row(first), nullptr);  // a dropped row is gone for its late send outcome
    ASSERT_NE(list.row(last), nullptr);
    // A serial outlives the shifts of its row: the last one appended is now found at the last
    // index, not at 1499.
    EXPECT_EQ(list.indexOf(last), RoomMessageList::capacity - 1);
}

TEST(RoomMessageListTest, NewRowsScrollUnlessTheMemberReadsFarAbove)
{
    EXPECT_FALSE(RoomMessageList::isFarFromEnd(1000, 500, 0, 2000));  // exactly 500 below
    EXPECT_TRUE(RoomMessageList::isFarFromEnd(999, 500, 0, 2000));    // 501 below

    RoomMessageList list;
    QList<bool> scrolls;
    QObject::connect(&list, &RoomMessageList::scrollToLastRow, [&](bool animated) { scrolls.append(animated); });
    // This leaves 2000 - 0 - 500 = 1500 below the visible part, beyond the limit of 500, so the
    // next two appends must not scroll.
    list.listScrolled(0, 500, 0, 2000);
    list.append({}, numbered(1), RoomMessageList::Scroll::Received);
    list.append({}, numbered(2), RoomMessageList::Scroll::Notice);
    EXPECT_TRUE(scrolls.isEmpty());
    list.append({}, numbered(3), RoomMessageList::Scroll::Own);
    list.historyShown();
    // The member's own row scrolls with animation even from far above; showing the history then
    // jumps without it.
    EXPECT_EQ(scrolls, (QList<bool>{true, false}));
}

TEST(RoomMessageListTest, NoticesHideTheTimeLabel)
{
    for (const char *type : {"4", "5", "6", "10", "11"}) {
        MessageModel model;
        model.setType(QString::fromLatin1(type));
        EXPECT_FALSE(RoomMessageList::showsTimeLabel(model)) << type;
    }
    for (const char *type : {"1", "2", "3"}) {
        MessageModel model;
        model.setType(QString::fromLatin1(type));
        EXPECT_TRUE(RoomMessageList::showsTimeLabel(model)) << type;
    }
}

// The dispatch reads a type text exactly; the time label and a card's tap read its integer value.
TEST(MessageKindTest, TypeTextsReadExactlyOrByTheirNumber)
{
    // "02" and " 9" tell the two readings apart: neither is an exact type text, yet they parse as
    // 2 and 9. "7" parses too but has no kind, so both readings give Other.
    struct Case {
        const char *type;
        MessageKind exact, number;
    } cases[] = {
        {"1", MessageKind::Text, MessageKind::Text},         {"2", MessageKind::BetCard, MessageKind::BetCard},
        {"11", MessageKind::Welcome, MessageKind::Welcome},  {"02", MessageKind::Other, MessageKind::BetCard},
        {" 9", MessageKind::Other, MessageKind::Marquee},    {"7", MessageKind::Other, MessageKind::Other},
        {"", MessageKind::Other, MessageKind::Other},        {"abc", MessageKind::Other, MessageKind::Other},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(messageKind(QString::fromLatin1(c.type)), c.exact) << c.type;
        EXPECT_EQ(messageKindOfNumber(QString::fromLatin1(c.type)), c.number) << c.type;
    }
    // The text written for a kind must read back exactly as that kind.
    for (MessageKind kind : {MessageKind::Text, MessageKind::Brief, MessageKind::RoomNotice, MessageKind::Welcome})
        EXPECT_EQ(messageKind(typeText(kind)), kind);
}
