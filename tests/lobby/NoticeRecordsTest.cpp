/*
 * Checks how a JSON entry becomes a MessageMode, how its date is judged against the current day,
 * and how ReadNoticeSet keeps opened notice ids for each member in the user defaults. The recency
 * test runs in a fixture because it changes process-wide state, the TZ variable and the clock
 * source: each row pins both before it builds its notice, and TearDown undoes them once the test
 * ends. The other two tests leave zone and clock alone.
 */
#include "lobby/MessageMode.h"
#include "lobby/ReadNoticeSet.h"
#include "platform/core/Clock.h"
#include "platform/core/UserDefaults.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <ctime>

namespace {

// Pins the device's time zone and the clock for one case.
void pinDevice(const char *zone, const char *utcNow)
{
    qputenv("TZ", zone);
    // The C library keeps the zone it last read, so a changed TZ counts reliably only after tzset.
    tzset();
    // The Z at the end of the text makes this a UTC time, so the instant is the same whichever
    // zone was just set.
    const qint64 now = QDateTime::fromString(QString::fromLatin1(utcNow), Qt::ISODate).toMSecsSinceEpoch();
    Clock::setSource([now] { return now; });
}

class NoticeRecordsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Drops the lambda that pinDevice installed, so the pinned instant does not outlive the
        // test.
        Clock::setSource({});
        qunsetenv("TZ");
        tzset();
    }
};

}  // namespace

TEST(MessageModeTest, FillsItsFieldsByKeyAsTextAndIgnoresOthers)
{
    // One entry mixes a number, texts, a bool, a null, an object and a key without a field: 42
    // must become "42" and true "1", while the null and the object leave their fields empty.
    const MessageMode record = MessageMode::withDictionary(QJsonObject{
        {"Id", 42}, {"Title", "开奖通知"}, {"Message", "正文"}, {"Add_Time", "2026-06-15 09:30:00"}, {"IsRead", true},
        {"MemberId", QJsonValue::Null}, {"Unknown", "x"}, {"Push_Type", QJsonObject{}}});
    EXPECT_EQ(record.Id(), QStringLiteral("42"));
    EXPECT_EQ(record.Title(), QStringLiteral("开奖通知"));
    EXPECT_EQ(record.IsRead(), QStringLiteral("1"));
    EXPECT_EQ(record.MemberId(), QString());
    EXPECT_EQ(record.Push_Type(), QString());
    EXPECT_EQ(record.datePart(), QStringLiteral("2026-06-15"));
    EXPECT_EQ(MessageMode::withDictionary(QJsonValue(3)).Id(), QString()) << "not an object";
}

TEST_F(NoticeRecordsTest, ANoticeIsRecentFromFiveCalendarDaysBackOnInTheDevicesZone)
{
    struct Case {
        const char *what;
        const char *zone;
        const char *now;  // UTC
        const char *addTime;
        bool recent;
    };
    // At 16:00 UTC it is noon on 15 June in New York. Whole days count, not hours: 10 June
    // 23:59:59 and any other time that day is five days back and recent, 9 June is not. In
    // Shanghai 03:30 UTC is 11:30 on 16 June, so 10 June is already six days back there.
    const Case cases[] = {
        {"today", "America/New_York", "2026-06-15T16:00:00Z", "2026-06-15 09:00:00", true},
        {"five days back", "America/New_York", "2026-06-15T16:00:00Z", "2026-06-10 23:59:59", true},
        {"six days back", "America/New_York", "2026-06-15T16:00:00Z", "2026-06-09 00:00:00", false},
        {"future", "America/New_York", "2026-06-15T16:00:00Z", "2026-07-01 08:00:00", true},
        {"date part only", "America/New_York", "2026-06-15T16:00:00Z", "2026-06-14", true},
        {"unparsable", "America/New_York", "2026-06-15T16:00:00Z", "15/06/2026 08:00", false},
        {"no such day", "America/New_York", "2026-06-15T16:00:00Z", "2026-02-30 08:00:00", false},
        {"empty", "America/New_York", "2026-06-15T16:00:00Z", "", false},
        // The clocks went forward on 8 March: six days back were 143 hours.
        {"six days back over spring forward", "America/New_York", "2026-03-12T14:00:00Z", "2026-03-06 10:00:00", false},
        {"five days back over spring forward", "America/New_York", "2026-03-12T14:00:00Z", "2026-03-07 10:00:00", true},
        // The clocks went back on 1 November: five days back were 121 hours.
        {"five days back over fall back", "America/New_York", "2026-11-04T14:00:00Z", "2026-10-30 10:00:00", true},
        {"six days back over fall back", "America/New_York", "2026-11-04T14:00:00Z", "2026-10-29 10:00:00", false},
        // 23:30 of 15 June in New York is already 16 June in the zone of the draws.
        {"the device's day, not GMT+8's", "America/New_York", "2026-06-16T03:30:00Z", "2026-06-10 08:00:00", true},
        {"the device's day in GMT+8", "Asia/Shanghai", "2026-06-16T03:30:00Z", "2026-06-10 08:00:00", false},
        // Midnight does not exist on the day the clocks go forward here.
        {"a day that starts at one", "America/Santiago", "2026-09-08T15:00:00Z", "2026-09-06 10:00:00", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Comes before today() is read, since both the zone and the instant decide which day that
        // is.
        pinDevice(c.zone, c.now);
        const MessageMode notice = MessageMode::withDictionary(QJsonObject{{"Add_Time", c.addTime}});
        EXPECT_EQ(notice.isRecentOn(MessageMode::today()), c.recent);
    }
}

TEST(ReadNoticeSetTest, EachMemberKeepsTheNoticesOpenedOnTheDeviceAcrossRestarts)
{
    UserDefaults &defaults = UserDefaults::standard();
    EXPECT_EQ(ReadNoticeSet::key(QStringLiteral("10001")), QStringLiteral("10001gonggao"));
    // The test needs defaults that hold nothing yet for this member.
    EXPECT_FALSE(defaults.contains(QStringLiteral("10001gonggao")));

    ReadNoticeSet::createIfEmpty(QStringLiteral("10001"));
    EXPECT_TRUE(defaults.contains(QStringLiteral("10001gonggao")));
    ReadNoticeSet::add(QStringLiteral("10001"), QStringLiteral("7"));
    ReadNoticeSet::add(QStringLiteral("10001"), QStringLiteral("12"));
    // The set already holds 7 and 12 here, and this second call must leave them in place.
    ReadNoticeSet::createIfEmpty(QStringLiteral("10001"));
    ReadNoticeSet::add(QStringLiteral("10002"), QStringLiteral("9"));

    // Stands in for a restart, so the reads below depend on what was stored.
    defaults.reload();
    EXPECT_EQ(ReadNoticeSet::read(QStringLiteral("10001")), QStringList({"7", "12"})) << "a set is never reset";
    EXPECT_EQ(ReadNoticeSet::read(QStringLiteral("10002")), QStringList({"9"}));

    // A stored value that is not a list reads as no notices, and createIfEmpty then replaces it
    // with an empty list. The mere presence of the key is therefore not enough to keep a value.
    defaults.setString(QStringLiteral("10003gonggao"), QStringLiteral("garbled"));
    EXPECT_TRUE(ReadNoticeSet::read(QStringLiteral("10003")).isEmpty());
    ReadNoticeSet::createIfEmpty(QStringLiteral("10003"));
    EXPECT_EQ(defaults.objectForKey(QStringLiteral("10003gonggao")), QVariant(QVariantList()));
}
