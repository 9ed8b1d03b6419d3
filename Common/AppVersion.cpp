/*
 * Turns version texts into floats that can be compared and builds the address a newer build is
 * installed from. The running version and bundle identifier come from AppSettings. Addresses meant
 * for the system go through openUpdateAddress(), which checks their scheme.
 */
#include "Common/AppVersion.h"

#include "Common/AppSettings.h"
#include "platform/core/Clock.h"
#include "platform/core/Strings.h"
#include "platform/views/Application.h"

#include <QJsonValue>
#include <QStringList>

namespace AppVersion {

QString runningText() { return AppSettings::value(QStringLiteral("appVersion")); }

QString abcForm(const QString &version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return version;
    // "1.2.5" becomes "1.25", which abcValue() reads as 1.25.
    return QStringLiteral("%1.%2%3").arg(parts[0], parts[1], parts[2]);
}

float abcValue(const QString &version) { return float(Strings::leadingDouble(abcForm(version))); }

float runningValue() { return abcValue(runningText()); }

QString nextVariantNumber(const QString &bundleIdentifier)
{
    // "com.qvm.Tavoran01" splits into "com.qvm." and "01", so the variant is 1 and the result
    // "02". An identifier without "Tavoran" stays whole and is read as the number itself.
    const QStringList parts = bundleIdentifier.split(QStringLiteral("Tavoran"));
    QString variant;
    if (parts.size() == 2)
        variant = parts[1];
    else if (parts.size() == 1)
        variant = parts[0];
    const qint64 variantNumber = Strings::integerValue(QJsonValue(variant));
    const QString next = QString::number(variantNumber + 1);
    // The test is on the old number: 8 gives "09", 9 gives "10".
    return variantNumber < 9 ? QStringLiteral("0") + next : next;
}

std::optional<QString> installAddress(const QString &iosUrl, const QString &bundleIdentifier)
{
    const QStringList parts = iosUrl.split(QStringLiteral(".plist"));
    const QString next = nextVariantNumber(bundleIdentifier);
    // Eight digits, 10000000 to 99998999 for a non-negative random number, so that a cached copy
    // of the plist is not reused.
    const qint64 cacheBreaker = 10000000 + Random::next() % 89999000;
    if (parts.size() == 1)
        return QStringLiteral("%1%2.plist?%3").arg(iosUrl, next).arg(cacheBreaker);
    // With next number "02", "app.plist" becomes "app02.plist?" and the random number.
    if (parts.size() == 2)
        return QStringLiteral("%1%2.plist%3?%4").arg(parts[0], next, parts[1]).arg(cacheBreaker);
    return std::nullopt;
}

QString bundleIdentifier() { return AppSettings::value(QStringLiteral("bundleIdentifier")); }

bool updatesFromFixedPageOnReturn(const QString &bundleIdentifier)
{
    static const QStringList builds{QStringLiteral("com.qvm.Brindlet"), QStringLiteral("com.pellam.drue271"),
                                    QStringLiteral("com.qvm.ZELK")};
    return builds.contains(bundleIdentifier);
}

bool updatesFromFixedPageAtHome(const QString &bundleIdentifier)
{
    return bundleIdentifier == QLatin1String("com.pellam.drue243");
}

QUrl fixedUpdatePage()
{
    return QUrl(QStringLiteral("http://%1/zelk/gengxin.html").arg(AppSettings::value(QStringLiteral("updatePageHost"))));
}

void openUpdateAddress(const QUrl &address)
{
    // An address without a scheme gives an empty text here and is only logged.
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        Application::openURL(address);
    else
        qWarning("update address not opened: scheme \"%s\"", qPrintable(scheme));
}

}  // namespace AppVersion
