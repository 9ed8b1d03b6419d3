/*
 * Checks a date picker of three wheels: which rows it offers between two limits, how a date is
 * kept valid when a wheel turns, and where a dragged wheel stops. The fixture starts at the latest
 * allowed day and collects each date sent with ValueChanged. Wheels are turned by real taps and
 * drags, while a manual clock is moved forward by hand between them.
 */
#include "platform/core/ManualClock.h"
#include "platform/views/Animation.h"
#include "platform/views/DatePicker.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

// Prints a failed date as 2017-05-20.
inline void PrintTo(const QDate &date, std::ostream *out) { *out << date.toString(Qt::ISODate).toStdString(); }

namespace {

// The values are passed to the picker as column numbers, so their order must match its wheels.
enum Wheel { Year, Month, Day };

QStringList numbered(int first, int last, const char *suffix)
{
    QStringList texts;
    for (int value = first; value <= last; ++value)
        texts << QString::number(value) + QString::fromUtf8(suffix);
    return texts;
}

class DatePickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        window.makeKeyAndVisible();
        picker = new DatePicker(QRectF(20, 100, 300, 100));
        // Fixes the row texts, which would otherwise depend on the locale of the machine.
        picker->setLocale(QLocale(QStringLiteral("zh_CN")));
        picker->setMinimumDate(QDate(2015, 1, 1));
        picker->setMaximumDate(QDate(2017, 5, 20));
        // The start is the upper limit itself, so both the month and the day wheel are cut short
        // from the beginning.
        picker->setDate(QDate(2017, 5, 20));
        picker->setAction([this] { changes << picker->date(); }, Control::Event::ValueChanged);
        window.addSubview(picker);
        picker->layoutIfNeeded();
    }
    void TearDown() override { Animation::setInstant(false); }

    // Taps the row of `text` in a wheel, tapping the row next to the middle
    // one until it is in view, as a member turns a wheel by its rows.
    void choose(Wheel wheel, const QString &text)
    {
        for (int turn = 0; turn < 40; ++turn) {
            const QPointF point = picker->pointOfRow(wheel, text);
            // A null point means the wheel has no such row, and turning it would not help.
            ASSERT_FALSE(point.isNull()) << text.toStdString();
            const qreal middle = picker->bounds().height() / 2;
            // Taps at most one row away from the middle. For a row three below, it taps the next
            // one, and the following rounds measure again.
            const qreal step = qBound(-DatePicker::rowHeight, point.y() - middle, DatePicker::rowHeight);
            view_testing::tapAt(picker->convertPoint(QPointF(point.x(), middle + step), nullptr));
            clock.advance(450);
            // The point was measured before the tap, so within one row means the tap hit the
            // wanted row itself.
            if (qAbs(point.y() - middle) <= DatePicker::rowHeight)
                return;
        }
        FAIL() << "never reached " << text.toStdString();
    }

    // Declared before the window, so the clock exists first and is destroyed after it.
    ManualClock clock;
    Window window;
    DatePicker *picker = nullptr;
    QList<QDate> changes;
};

}  // namespace

TEST_F(DatePickerTest, WheelsOfferOnlyTheDaysBetweenTheLimitsInChineseTexts)
{
    // 2017 is allowed up to May 20, which leaves five months and twenty days.
    EXPECT_EQ(picker->columnTexts(Year), numbered(2015, 2017, "年"));
    EXPECT_EQ(picker->columnTexts(Month), numbered(1, 5, "月"));
    EXPECT_EQ(picker->columnTexts(Day), numbered(1, 20, "日"));

    picker->setDate(QDate(2018, 1, 1));
    // A date beyond a limit becomes that limit.
    EXPECT_EQ(picker->date(), QDate(2017, 5, 20));
    picker->setDate(QDate(2014, 12, 31));
    EXPECT_EQ(picker->date(), QDate(2015, 1, 1));
    // 2015 lies wholly within the limits, so all twelve months are back.
    EXPECT_EQ(picker->columnTexts(Month), numbered(1, 12, "月"));
    EXPECT_TRUE(changes.isEmpty()) << "dates set in code send nothing";
}

TEST_F(DatePickerTest, TurningAWheelChangesTheDateAndKeepsItInAShorterMonth)
{
    choose(Year, QStringLiteral("2016年"));
    EXPECT_EQ(picker->date(), QDate(2016, 5, 20));
    EXPECT_EQ(picker->columnTexts(Month), numbered(1, 12, "月"));
    EXPECT_EQ(picker->columnTexts(Day), numbered(1, 31, "日"));

    // Day 31 is chosen while the month is May, so that the change to February has to shorten it.
    choose(Day, QStringLiteral("31日"));
    choose(Month, QStringLiteral("2月"));
    EXPECT_EQ(picker->date(), QDate(2016, 2, 29)) << "the last day of a shorter month";

    choose(Year, QStringLiteral("2017年"));
    // 2016 has a February 29 and 2017 does not, so the day drops to 28.
    EXPECT_EQ(picker->date(), QDate(2017, 2, 28));
    // May 28 would be past the upper limit, so the date is cut to May 20.
    choose(Month, QStringLiteral("5月"));
    EXPECT_EQ(picker->date(), QDate(2017, 5, 20)) << "no later than the latest day";
    EXPECT_EQ(changes.last(), QDate(2017, 5, 20));
    const qsizetype sent = changes.size();
    choose(Day, QStringLiteral("20日"));
    EXPECT_EQ(changes.size(), sent) << "a turn to the row shown sends nothing";
}

TEST_F(DatePickerTest, ADraggedWheelSettlesOnARow)
{
    const QPointF middle = picker->convertPoint(picker->pointOfRow(Day, QStringLiteral("20日")), nullptr);
    // Two rows and 6 points more, so the finger lifts between rows and the wheel has to settle.
    view_testing::drag(middle, middle + QPointF(0, 2 * DatePicker::rowHeight + 6), 0.5, 20);
    clock.advance(1000);
    // Stops here if nothing was sent, since the last change is read below.
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_EQ(picker->date().month(), 5);
    EXPECT_LT(picker->date().day(), 20) << "dragged down, the wheel shows earlier days";
    EXPECT_EQ(changes.last(), picker->date());
}
