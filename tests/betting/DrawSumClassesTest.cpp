/*
 * Checks the two text functions that class a draw. One turns the sum into a comma list of size,
 * parity, both combined and, near the ends, an extreme; the other gives a colour word, or 豹子 when
 * the numbers are three equal digits. Both tests feed tables of UTF-8 literals to plain calls, the
 * first varying the sum, the second the numbers beside it.
 */
#include "betting/DrawSumClasses.h"

#include <gtest/gtest.h>

using DrawSumClasses::LotteryTypeWith;
using DrawSumClasses::teshuTypeWith;

TEST(DrawSumClassesTest, EverySumAndTheTextsThatAreNoSum)
{
    struct Case {
        const char *sum;
        const char *classes;
        const char *colour;  // with numbers that are no triple
    };
    // Big starts at 14, and the extremes cover 0 to 5 and 22 to 27. The colour follows the
    // remainder by 3 (0 红, 1 绿, 2 蓝), so 16 = 5 * 3 + 1 is 绿, but 0, 13, 14 and 27 have none.
    const Case cases[] = {
        {"0", "小,双,小双,极小", ""},   {"1", "小,单,小单,极小", "绿"}, {"2", "小,双,小双,极小", "蓝"},
        {"3", "小,单,小单,极小", "红"}, {"4", "小,双,小双,极小", "绿"}, {"5", "小,单,小单,极小", "蓝"},
        {"6", "小,双,小双", "红"},      {"7", "小,单,小单", "绿"},      {"8", "小,双,小双", "蓝"},
        {"9", "小,单,小单", "红"},      {"10", "小,双,小双", "绿"},     {"11", "小,单,小单", "蓝"},
        {"12", "小,双,小双", "红"},     {"13", "小,单,小单", ""},       {"14", "大,双,大双", ""},
        {"15", "大,单,大单", "红"},     {"16", "大,双,大双", "绿"},     {"17", "大,单,大单", "蓝"},
        {"18", "大,双,大双", "红"},     {"19", "大,单,大单", "绿"},     {"20", "大,双,大双", "蓝"},
        {"21", "大,单,大单", "红"},     {"22", "大,双,大双,极大", "绿"}, {"23", "大,单,大单,极大", "蓝"},
        {"24", "大,双,大双,极大", "红"}, {"25", "大,单,大单,极大", "绿"}, {"26", "大,双,大双,极大", "蓝"},
        {"27", "大,单,大单,极大", ""},
        // Texts that equal no sum are big and even, without colour.
        {"", "大,双,大双", ""},         {"28", "大,双,大双", ""},       {"05", "大,双,大双", ""},
        {" 5", "大,双,大双", ""},       {"+3", "大,双,大双", ""},       {"-0", "大,双,大双", ""},
        {"3.0", "大,双,大双", ""},      {"-1", "大,双,大双", ""},       {"１", "大,双,大双", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sum);
        const QString sum = QString::fromUtf8(c.sum);
        EXPECT_EQ(LotteryTypeWith(sum), QString::fromUtf8(c.classes));
        EXPECT_EQ(teshuTypeWith(sum, QStringLiteral("1,2,3")), QString::fromUtf8(c.colour));
        EXPECT_EQ(teshuTypeWith(sum, QString()), QString::fromUtf8(c.colour));
    }
}

TEST(DrawSumClassesTest, AnyThreeEqualDigitsAreATriple)
{
    struct Case {
        const char *sum;
        const char *numbers;
        const char *colour;
    };
    // The triple goes before the colour, so 24 turns from 红 to 豹子 with 8,8,8, and even the
    // colourless 0 and 27 get it. A fourth number, spaces or two-digit places are no triple and
    // leave the colour of the sum.
    const Case cases[] = {
        {"24", "8,8,8", "豹子"},   {"3", "1,1,1", "豹子"},     {"21", "7,7,7", "豹子"},
        {"0", "0,0,0", "豹子"},    {"27", "9,9,9", "豹子"},    {"24", "7,8,9", "红"},
        {"23", "8,8,7", "蓝"},     {"24", "8,8,8,8", "红"},    {"24", "8, 8, 8", "红"},
        {"24", "08,08,08", "红"}, {"0", ",,", ""},           {"3", "a,a,a", "红"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.sum) + " " + c.numbers);
        EXPECT_EQ(teshuTypeWith(QString::fromUtf8(c.sum), QString::fromUtf8(c.numbers)), QString::fromUtf8(c.colour));
    }
}
