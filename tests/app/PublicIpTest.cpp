/*
 * Calls publicIpLookedUp with an address and the enciphered value stored last time, and checks
 * what ends up in AppState and in the user defaults. The calls build on each other: the value held
 * after the first is passed as the stored one to the other two.
 */
#include "Common/AppSettings.h"
#include "Common/AppState.h"
#include "Common/Common.h"
#include "app/AppDelegate.h"
#include "platform/core/UserDefaults.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QUrl>

namespace {

// Undoes the layers from the outside in: percent escapes first, then DES with the key from the
// settings.
QString decipher(const QString &held)
{
    return Common::decryptUseDES(QUrl::fromPercentEncoding(held.toUtf8()),
                                 AppSettings::value(QStringLiteral("publicIpDesKey")));
}

}  // namespace

TEST(PublicIp, LookedUpAddressIsHeldEncipheredAndStoredWhenNew)
{
    testing_support::clearStoredState();
    AppDelegate *app = AppDelegate::shared();
    AppState *appState = AppState::shared();
    UserDefaults &defaults = UserDefaults::standard();

    app->publicIpLookedUp(QStringLiteral("203.0.113.7"), QString());
    const QString held = appState->WANIPAdress;
    EXPECT_EQ(decipher(held), QStringLiteral("203.0.113.7"));
    // Only unreserved characters and escapes go on the wire.
    EXPECT_FALSE(held.contains(QLatin1Char('+')) || held.contains(QLatin1Char('/')) || held.contains(QLatin1Char('=')));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("WANIPAdress")), held);

    // The same address as last time stores nothing.
    defaults.removeObject(QStringLiteral("WANIPAdress"));
    // The key was removed just before, so a write by this call would show as the key being back.
    app->publicIpLookedUp(QStringLiteral("203.0.113.7"), held);
    EXPECT_FALSE(defaults.contains(QStringLiteral("WANIPAdress")));

    // A failed lookup changes the address of this run only.
    defaults.setString(QStringLiteral("WANIPAdress"), held);
    // The fallback address is held enciphered like a looked-up one, but the stored value must
    // survive.
    app->publicIpLookedUp(Common::fallbackIp(), held);
    EXPECT_EQ(decipher(appState->WANIPAdress), Common::fallbackIp());
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("WANIPAdress")), held);
}
