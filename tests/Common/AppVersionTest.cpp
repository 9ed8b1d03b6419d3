/*
 * Pins how AppVersion turns text into versions and install addresses, using tables of inputs with
 * expected results. The first two tests cover a version's short form and number, and the two-digit
 * number that follows a bundle identifier's. The third relies on that number, because
 * installAddress() puts it into the file name, and it fixes the Random source so that the appended
 * number can be predicted.
 */
#include "Common/AppVersion.h"
#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

TEST(AppVersion, ThreePartVersionsReadAsABC)
{
    const struct {
        const char *version;
        // Three parts lose their second dot, so 1.2.5 reads 1.25; two or four parts stay as they
        // are.
        const char *form;
        float value;
    } cases[] = {
        {"1.2.5", "1.25", 1.25f}, {"1.2.4", "1.24", 1.24f}, {"1.0.10", "1.010", 1.01f},
        {"1.0.9", "1.09", 1.09f}, {"1.3", "1.3", 1.3f},     {"2.0.1.4", "2.0.1.4", 2.0f},
        {"", "", 0.0f},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AppVersion::abcForm(QString::fromLatin1(c.version)), QString::fromLatin1(c.form)) << c.version;
        EXPECT_FLOAT_EQ(AppVersion::abcValue(QString::fromLatin1(c.version)), c.value) << c.version;
    }
    // Dropping the dot breaks numeric order: 1.0.10 becomes 1.010, which is below 1.09 from 1.0.9.
    EXPECT_LT(AppVersion::abcValue(QStringLiteral("1.0.10")), AppVersion::abcValue(QStringLiteral("1.0.9")));
}

TEST(AppVersion, NextVariantNumberByBundleIdentifier)
{
    const struct {
        const char *bundle;
        const char *next;
    } cases[] = {
        {"com.qvm.Tavoran01", "02"}, {"com.qvm.Tavoran09", "10"}, {"com.qvm.Tavoran12", "13"},
        {"com.qvm.ZELK", "01"},      {"com.qvm.TavoranTavoran3", "01"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AppVersion::nextVariantNumber(QString::fromLatin1(c.bundle)), QString::fromLatin1(c.next)) << c.bundle;
}

TEST(AppVersion, InstallAddressInsertsTheNextVariantAndACacheBreaker)
{
    // The expected breaker is 10000000 + 123.
    Random::setSource([] { return quint32(123); });
    EXPECT_EQ(AppVersion::installAddress(QStringLiteral("https://h/app/T.plist"), QStringLiteral("com.qvm.Tavoran09")),
              QStringLiteral("https://h/app/T10.plist?10000123"));
    EXPECT_EQ(AppVersion::installAddress(QStringLiteral("https://h/a.plist#x"), QStringLiteral("com.qvm.Tavoran01")),
              QStringLiteral("https://h/a02.plist#x?10000123"));
    EXPECT_EQ(AppVersion::installAddress(QStringLiteral("https://h/app"), QStringLiteral("com.qvm.Tavoran01")),
              QStringLiteral("https://h/app02.plist?10000123"));
    // With two ".plist" in the address there is no result at all.
    EXPECT_FALSE(AppVersion::installAddress(QStringLiteral("a.plist/b.plist"), QStringLiteral("com.qvm.Tavoran01")));

    // The breaker always has eight digits.
    Random::setSource([] { return quint32(0xffffffff); });
    const QString address = *AppVersion::installAddress(QStringLiteral("u.plist"), QStringLiteral("x"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^u01\\.plist\\?\\d{8}$")).match(address).hasMatch()) << qPrintable(address);
    // Random's source outlives this test, so the fixed one is dropped here.
    Random::setSource({});
}
