// The transport service chat's row maths.
#include "customer_service/KeFuRow.h"

#include <gtest/gtest.h>

TEST(KeFuRowTest, OwnRowsEndTenPointsFromTheEdgeAndAreNeverLowerThan75)
{
    // The label's size is given, not measured, so the results do not depend on fonts. The last two
    // cases differ only in the screen width, which moves the row but leaves its height at 97.
    const struct {
        QSizeF label;
        qreal width;
        qreal height;
        bool movedDown;
    } cases[] = {
        {{20, 16}, 375, 75, true},    // one line: 65, raised to 75
        {{100, 34}, 375, 79, false},  // two lines: 44 + 35
        {{225, 52}, 375, 97, false},  // the widest label
        {{225, 52}, 320, 97, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label.width());
        const KeFuRow row = KeFuRows::layout(QStringLiteral("x"), true, c.label, c.width);
        EXPECT_EQ(row.frame.right(), c.width - 10);
        // The avatar is placed within the row, so its right edge is compared with the row's width
        // and not with the screen's.
        EXPECT_EQ(row.avatar.right(), row.frame.width());
        EXPECT_EQ(row.frame.height(), c.height);
        // In the row raised from 65 to 75, content and bubble both sit 5 points lower, half of the
        // 10 added.
        EXPECT_EQ(row.content.top(), c.movedDown ? 32 : 27);
        EXPECT_EQ(row.bubble, QRectF(100, c.movedDown ? 30 : 25, c.label.width() + 28, c.label.height() + 15));
    }
}

TEST(KeFuRowTest, AgentRowsNarrowLabelsAndTimes)
{
    const KeFuRow agent = KeFuRows::layout(QStringLiteral("x"), false, QSizeF(100, 16), 375);
    // The content adds 8 to the label's width and 10 to its height, and the bubble adds 28 and 14:
    // a label of 100 by 16 gives 108 by 26 and 128 by 30. The row ends 10 below the bubble, 46 +
    // 30 + 10 = 86.
    EXPECT_EQ(agent.content, QRectF(67, 47, 108, 26));
    EXPECT_EQ(agent.bubble, QRectF(58, 46, 128, 30));
    EXPECT_EQ(agent.frame, QRectF(0, 0, 218, 86));
    EXPECT_EQ(agent.avatar, QRectF(10, 23, 45, 45));
    EXPECT_EQ(agent.nameLabel, QRectF(65, 25, 200, 20));

    // A label under 20 wide is centred in 20.
    const KeFuRow narrow = KeFuRows::layout(QStringLiteral("x"), false, QSizeF(10, 16), 375);
    EXPECT_EQ(narrow.label, QRectF(10, 5, 20, 16));
    // The bubble grows from the widened label, 20 + 28, and not from the 10 passed in.
    EXPECT_EQ(narrow.bubble.width(), 48);

    EXPECT_EQ(KeFuRows::labelWidth(375), 225);
    // Both widths are 60% of the screen without the fraction: 414 gives 248.4, so 248.
    EXPECT_EQ(KeFuRows::labelWidth(414), 248);
    // Times are shown at UTC+8 and a missing one counts as 0, hence 08:00 on the first day. The
    // next value is 22:13 UTC on 14 November, which is already the 15th there.
    EXPECT_EQ(KeFuRows::timeText(QString()), QStringLiteral("1970-01-01 08:00"));
    EXPECT_EQ(KeFuRows::timeText(QStringLiteral("1700000000")), QStringLiteral("2023-11-15 06:13"));
}
