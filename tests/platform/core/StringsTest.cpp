/*
 * Pins down how loosely typed server values, escaped text, base64 and GMT+8 times are converted.
 * Each check feeds a literal through one conversion and compares the exact result, so odd input
 * such as a missing value, junk after a number or a foreign character has a fixed answer. The
 * checks share no state and can run in any order.
 */
#include "platform/core/Gmt8.h"
#include "platform/core/Strings.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace {
// The value is wrapped as {"v":...} because QJsonDocument takes only an object or an array at the
// top level, so a bare 1 or null would not parse.
QJsonValue field(const char *json)
{
    return QJsonDocument::fromJson(QByteArray("{\"v\":") + json + "}").object().value(QStringLiteral("v"));
}
}  // namespace

TEST(Strings, ServerValuesReadAsTextAndIntegerLikeTheOperatorSendsThem)
{
    struct Case {
        const char *json;
        const char *text;
        qint64 integer;
    };
    // Text keeps the leading blank of " 12abc" while the integer skips it and stops at the first
    // letter, giving 12. 2.5 is cut to 2, and true counts as 1.
    const Case cases[] = {
        {"1", "1", 1},          {"-3", "-3", -3},     {"\"-3\"", "-3", -3}, {"\" 12abc\"", " 12abc", 12},
        {"2.5", "2.5", 2},      {"true", "1", 1},     {"null", "", 0}, {"\"\"", "", 0},
        {"\"abc\"", "abc", 0},  {"[1]", "[1]", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(Strings::textForm(field(c.json)), QString::fromUtf8(c.text));
        EXPECT_EQ(Strings::integerValue(field(c.json)), c.integer);
    }
    EXPECT_EQ(Strings::textForm(QJsonValue(QJsonValue::Undefined)), QString());
    EXPECT_EQ(Strings::integerValue(QJsonValue(QJsonValue::Undefined)), 0);
    // Numbers past the integer range hold at its ends, like text does.
    EXPECT_EQ(Strings::integerValue(field("5e92")), std::numeric_limits<qint64>::max());
    EXPECT_EQ(Strings::integerValue(field("-1e300")), std::numeric_limits<qint64>::min());
    EXPECT_EQ(Strings::integerValue(field("\"99999999999999999999\"")), std::numeric_limits<qint64>::max());
    EXPECT_DOUBLE_EQ(Strings::doubleValue(field("\"1.25\"")), 1.25);
    EXPECT_DOUBLE_EQ(Strings::leadingDouble(QStringLiteral("1.09x")), 1.09);
}

TEST(Strings, PercentEscapeAndLenientBase64)
{
    const QString set = QStringLiteral("!*'();:@&=+$,/?%#[]\" ");
    // The percent sign is in the set too: the one in the input becomes %25, while those added by
    // escaping stay single.
    EXPECT_EQ(Strings::percentEscape(QStringLiteral("a+b/c= d\"%"), set), QStringLiteral("a%2Bb%2Fc%3D%20d%22%25"));
    // Even with an empty set, characters outside ASCII are escaped, one %XX for each UTF-8 byte.
    EXPECT_EQ(Strings::percentEscape(QStringLiteral("理由"), {}), QStringLiteral("%E7%90%86%E7%94%B1"));
    EXPECT_EQ(Strings::percentEscape(QStringLiteral("a-b_c.~"), set), QStringLiteral("a-b_c.~"));

    EXPECT_EQ(Strings::fromBase64Lenient(QStringLiteral("aGVs\nbG8=")), QByteArray("hello"));
    EXPECT_EQ(Strings::fromBase64Lenient(QStringLiteral("a G-V*s b G 8 =")), QByteArray("hello"));
    EXPECT_EQ(Strings::base64(QByteArray("hello")), QStringLiteral("aGVsbG8="));
}

TEST(Gmt8, FormatsAndParsesWallClockOfGmt8)
{
    // 2026-12-15 00:30 UTC is 08:30 in GMT+8.
    const QDateTime instant(QDate(2026, 12, 15), QTime(0, 30), Qt::UTC);
    EXPECT_EQ(Gmt8::format(instant, QStringLiteral("yyyy-MM-dd HH:mm")), QStringLiteral("2026-12-15 08:30"));
    EXPECT_EQ(Gmt8::formatSeconds(0, QStringLiteral("HH:mm")), QStringLiteral("08:00"));
    EXPECT_EQ(Gmt8::parse(QStringLiteral("2026-12-15 08:30"), QStringLiteral("yyyy-MM-dd HH:mm")).toUTC(), instant);
    EXPECT_FALSE(Gmt8::parse(QStringLiteral("nonsense"), QStringLiteral("yyyy-MM-dd")).isValid());
    // 17:00 UTC on the 14th is already 01:00 on the 15th in GMT+8, and that day began at 16:00
    // UTC.
    EXPECT_EQ(Gmt8::startOfDay(QDateTime(QDate(2026, 12, 14), QTime(17, 0), Qt::UTC)).toUTC(),
              QDateTime(QDate(2026, 12, 14), QTime(16, 0), Qt::UTC));
}
