/*
 * Checks the formatting of doubles, the mapping of device identifiers to model names, and the form
 * of the generated id.
 */
#include "Common/Common.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(Common, DecimalStringsRoundTheFormattedDouble)
{
    struct Case {
        double value;
        const char *one;
        const char *two;
    };
    // The stored double decides the rounding: 1.005 is held slightly below that value, so two
    // decimals give 1.00, while 12.345 is held slightly above and gives 12.35.
    const Case cases[] = {{12.345, "12.3", "12.35"}, {3, "3.0", "3.00"}, {1.005, "1.0", "1.00"},
                          {0.05, "0.1", "0.05"},     {-2.5, "-2.5", "-2.50"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(oneDecimalString(c.value), QString::fromLatin1(c.one));
        EXPECT_EQ(twoDecimalString(c.value), QString::fromLatin1(c.two));
    }
}

TEST(Common, DeviceModelsByIdentifier)
{
    EXPECT_EQ(Common::iphoneTypeFor(QStringLiteral("iPhone9,1")), QStringLiteral("iPhone7"));
    EXPECT_EQ(Common::iphoneTypeFor(QStringLiteral("iPad2,6")), QStringLiteral("iPadMini1G"));
    EXPECT_EQ(Common::iphoneTypeFor(QStringLiteral("x86_64")), QStringLiteral("iPhoneSimulator"));
    // An identifier without a mapping comes back unchanged.
    EXPECT_EQ(Common::iphoneTypeFor(QStringLiteral("iPhone15,2")), QStringLiteral("iPhone15,2"));
}

TEST(Common, RandomUuidIsSystemVersionPlusAStableUpperCaseUuid)
{
    const QString uuid = Common::randomUUID();
    if (uuid.isNull())
        GTEST_SKIP() << "this machine has no unique id";
    const QStringList parts = uuid.split(QLatin1Char('+'));
    ASSERT_EQ(parts.size(), 2);
    // 36 characters is a UUID with its four hyphens and no braces.
    EXPECT_EQ(parts[1].size(), 36);
    EXPECT_EQ(parts[1], parts[1].toUpper());
    // A second call must give the same id.
    EXPECT_EQ(Common::randomUUID(), uuid);
}
