/*
 * Checks the small functions that turn the operator's raw strings into what the agency screens
 * print: rebate rows, tiers, signed amounts, dates and picker rows. Each is a plain call on its
 * input, and missing or unreadable values must still give a sensible text. The one piece of shared
 * state is the clock, which the last test replaces and gives back.
 */
#include "agency/AgencyPickers.h"
#include "agency/IncomeCell.h"
#include "agency/RebateTexts.h"
#include "agency/SignedAmount.h"
#include "platform/core/Clock.h"
#include "platform/views/Color.h"

#include <gtest/gtest.h>

#include <QTimeZone>

// The rebate is the stake less the winnings, times the rate: (1000 - 200) * 0.01 gives 8.00.
// Winnings of 900 on a stake of 500 would make it negative, so it stops at 0.00. The verdict
// depends on the rate alone, which is why those rows are still met while a zero rate is not.
TEST(RebateTextsTest, ADayRowShowsWhetherItMetTheRateAndTheRebateOnTheLoss)
{
    const struct {
        const char *money, *bonus, *rate;
        bool met;
        const char *rateText, *amount;
    } cases[] = {
        {"1000", "200", "0.01", true, "回水 1%", "8.00 元"},
        {"1000", "200", "0.015", true, "回水 2%", "12.00 元"},  // the percentage in single precision
        {"1000", "200", "0", false, "回水 0%", "0.00 元"},
        {"500", "500", "0.02", true, "回水 2%", "0.00 元"},  // winnings equal to the stake
        {"500", "900", "0.02", true, "回水 2%", "0.00 元"},  // winnings over the stake
        {"", "", "", false, "回水 0%", "0.00 元"},
        {"abc", "10", "x", false, "回水 0%", "0.00 元"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3").arg(c.money, c.bonus, c.rate).toStdString());
        const RebateTexts::DayRow row = RebateTexts::dayRow(c.money, c.bonus, c.rate);
        EXPECT_EQ(row.met, c.met);
        EXPECT_EQ(row.verdict, c.met ? QStringLiteral("满足") : QStringLiteral("未满足"));
        EXPECT_EQ(row.rate, QString::fromUtf8(c.rateText));
        EXPECT_EQ(row.amount, QString::fromUtf8(c.amount));
    }
}

TEST(RebateTextsTest, ATierShowsItsBandAndItsRateWorkedOutInDoublePrecision)
{
    // The band rounds its bounds to whole numbers, 10000.6 to 10001, and reads empty or unreadable
    // ones as 0. A zero or missing rate shows 无 instead of 0%.
    const struct {
        const char *start, *end, *rate, *band, *rateText;
    } cases[] = {
        {"0", "1000", "0.02", "0~1000", "2%"},
        {"1000", "10000.6", "0.015", "1000~10001", "1%"},  // 1.5 % here, 2 % on the rebates screen
        {"0", "500", "0", "0~500", "无"},
        {"", "abc", "", "0~0", "无"},
        {"0", "1000", "0.1", "0~1000", "10%"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(RebateTexts::tierBand(c.start, c.end), QString::fromUtf8(c.band));
        EXPECT_EQ(RebateTexts::tierRate(c.rate), QString::fromUtf8(c.rateText));
    }
}

TEST(SignedAmountTest, LossesAndProfitsShowTwoDecimalsAPlusForAGainAndTheirColour)
{
    // The caller chooses the colour for zero. This blue differs from the gain's red and the loss's
    // green, so a mix-up cannot pass unnoticed.
    const QColor atZero = Color::rgb(59, 133, 255);
    const struct {
        QString value;
        const char *text;
        QColor color;
    } cases[] = {
        {"12.5", "+12.50", Color::rgb(217, 32, 48)},
        {"-3", "-3.00", Color::rgb(0, 128, 0)},
        {"0", "0.00", atZero},
        {QString(), "0.00", atZero},  // missing
        {"abc", "0.00", atZero},
        {"8", "+8.00", Color::rgb(217, 32, 48)},
        {"-0.5", "-0.50", Color::rgb(0, 128, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        const SignedAmount amount = SignedAmount::of(c.value);
        EXPECT_EQ(amount.text, QString::fromUtf8(c.text));
        EXPECT_EQ(amount.color(atZero), c.color);
    }
}

TEST(IncomeDatesTest, ADateIsCutToItsMonthAndDayOrShownAsItCame)
{
    // The part before the first blank loses its first five characters, so "2017-03-01" becomes
    // "03-01". "2017-" has exactly five and nothing would remain, so the whole input is shown,
    // time included. A leading blank leaves an empty part with the same result.
    const struct {
        const char *date, *shown;
    } cases[] = {
        {"2017-03-01 00:00:00", "03-01"},
        {"2017-03-31", "03-31"},
        {"17-3 00:00", "17-3 00:00"},  // five characters or fewer before the blank
        {"2017- 10:00", "2017- 10:00"},
        {"", ""},
        {" 2017-03-01", " 2017-03-01"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IncomeCell::shortDate(QString::fromUtf8(c.date)), QString::fromUtf8(c.shown)) << c.date;
}

TEST(AgencyPickersTest, YearsRunFrom2015ToTheYearOfTheServersCalendar)
{
    EXPECT_EQ(AgencyPickers::yearRows(2015), QStringList{"2015 年"});
    EXPECT_EQ(AgencyPickers::yearRows(2018), (QStringList{"2015 年", "2016 年", "2017 年", "2018 年"}));
    // A year before 2015 gives no rows at all, not a range running backwards.
    EXPECT_TRUE(AgencyPickers::yearRows(2014).isEmpty());
    const QStringList months = AgencyPickers::monthRows();
    // The row for the whole year comes first, so a row's index equals its month number: index 3 is
    // March.
    ASSERT_EQ(months.size(), 13);
    EXPECT_EQ(months.first(), QStringLiteral("全部"));
    EXPECT_EQ(months[3], QStringLiteral("03 月"));
    EXPECT_EQ(months.last(), QStringLiteral("12 月"));

    // 31 December 2017, 17:00 UTC is already 2018 in GMT+8.
    Clock::setSource([] { return QDateTime(QDate(2017, 12, 31), QTime(17, 0), QTimeZone::utc()).toMSecsSinceEpoch(); });
    // Eight hours on from 17:00 it is 01:00 on 1 January 2018, so a year taken from UTC would give
    // 2017.
    EXPECT_EQ(AgencyPickers::currentYear(), QStringLiteral("2018"));
    // The source is global, so it must be reset or later tests would go on living in 2017. The
    // check above is an EXPECT, which lets this line run even when it fails.
    Clock::setSource({});
}
