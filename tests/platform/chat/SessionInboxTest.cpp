#include "platform/chat/SessionInbox.h"

#include <gtest/gtest.h>

using Delivery = SessionInbox::Delivery;
using Kind = Delivery::Kind;

// The taker is woken once while deliveries wait, and again only after a take
// that found none; what it takes comes in the order it was put.
TEST(SessionInbox, WakesTheTakerOnceUntilATakeFindsItEmpty)
{
    SessionInbox inbox;
    EXPECT_TRUE(inbox.put(Delivery(Kind::SignedIn, true)));
    EXPECT_FALSE(inbox.put(Delivery(Kind::Written, QStringLiteral("a"))));
    const QList<Delivery> taken = inbox.take();
    ASSERT_EQ(taken.size(), 2);
    EXPECT_EQ(taken[0].kind, Kind::SignedIn);
    EXPECT_EQ(taken[1].id, QStringLiteral("a"));
    // Taken, but not yet found empty: the taker is still at work.
    EXPECT_FALSE(inbox.put(Delivery(Kind::Closed)));
    EXPECT_EQ(inbox.take().size(), 1);
    EXPECT_TRUE(inbox.take().isEmpty());
    EXPECT_TRUE(inbox.put(Delivery(Kind::Closed)));
}

// A full inbox holds the session's reading until the stream takes from it.
TEST(SessionInbox, HoldsReadingWhenFullUntilTaken)
{
    SessionInbox inbox;
    for (qsizetype i = 0; i < SessionInbox::limit - 1; ++i)
        inbox.put(Delivery(Kind::Written, QString::number(i)));
    EXPECT_FALSE(inbox.holdsReading());
    inbox.put(Delivery(Kind::Written, QStringLiteral("last")));
    EXPECT_TRUE(inbox.holdsReading());
    EXPECT_EQ(inbox.take().size(), SessionInbox::limit);
    EXPECT_TRUE(inbox.releaseReading());
    EXPECT_FALSE(inbox.releaseReading());
    EXPECT_FALSE(inbox.holdsReading());
}
