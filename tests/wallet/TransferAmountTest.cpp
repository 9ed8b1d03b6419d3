/*
 * Checks how a typed amount is judged as text, how it is ordered against a limit held as a double,
 * and how a limit is printed. The amounts go in as strings and no server, window or shared state
 * is involved, so each row of a table stands by itself.
 */
#include "wallet/TransferAmount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(TransferAmountTest, OnlyDigitsWithAnOptionalDecimalPartAreAnAmount)
{
    struct Case {
        const char *amount;
        bool wellFormed;
    };
    // Leading zeros pass, but a point needs digits on both sides. The full-width １００ must fail,
    // which a test built on QChar::isDigit would miss, as those are digits to Unicode.
    const Case cases[] = {{"100", true},   {"0.5", true},  {"12.50", true}, {"00100", true}, {"100.", false},
                          {".5", false},   {"", false},    {"1e3", false},  {" 100", false}, {"-5", false},
                          {"1.2.3", false}, {"１００", false}, {"12,5", false}};
    for (const Case &c : cases)
        EXPECT_EQ(TransferAmount::isWellFormed(QString::fromUtf8(c.amount)), c.wellFormed) << c.amount;
}

TEST(TransferAmountTest, AmountsCompareWithTheLimitsExactly)
{
    // A limit that is no number compares as equal, so it puts no amount above or below it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char *amount;
        double limit;
        int order;
    };
    const Case cases[] = {
        // One above a limit beyond 2^24 (single precision would read both as 16777216).
        {"16777217", 16777216, 1},
        {"16777216", 16777216, 0},
        {"100000001", 100000000, 1},
        {"99999999", 100000000, -1},
        {"49999.99", 49999.99, 0},
        {"49999.991", 49999.99, 1},
        {"00100", 100, 0},
        {"100.00", 100, 0},
        {"0.5", 1, -1},
        {"10", 9.5, 1},
        {"9", 10, -1},
        {"0", 0, 0},
        {"0", -0.0, 0},
        {"0", -1, 1},
        {"5", nan, 0},
        {"999999999", inf, -1},
        {"1", -inf, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TransferAmount::compareWithLimit(QString::fromUtf8(c.amount), c.limit), c.order)
            << c.amount << " against " << c.limit;
}

TEST(TransferAmountTest, LimitsArePrintedAsWholeNumbers)
{
    // The fraction is left out of the text only: 10.4 prints as 10, while compareWithLimit still
    // tells 49999.991 from 49999.99.
    EXPECT_EQ(TransferAmount::limitText(50000), QStringLiteral("50000"));
    EXPECT_EQ(TransferAmount::limitText(10.4), QStringLiteral("10"));
    EXPECT_EQ(TransferAmount::limitText(16777217), QStringLiteral("16777217"));
}
