// AppDelegate: reachability reports and the public address.
#include "app/AppDelegate.h"

#include "Common/AppSettings.h"
#include "Common/AppState.h"
#include "Common/Common.h"
#include "app/NetworkStatusChange.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"

namespace {

// The address as it is held and sent: DES under the public-IP key, Base64, percent-escaped.
QString encipheredAddress(const QString &address)
{
    const QString cipherText = Common::encryptUseDES(address, AppSettings::value(QStringLiteral("publicIpDesKey")));
    return Strings::percentEscape(cipherText, QStringLiteral("!*'();:@&=+$,/?%#[]\" "));
}

}  // namespace

// A report is compared with the status text kept from the one before, so a move from WiFi to WWAN
// updates the shared status and posts nothing.
void AppDelegate::reachabilityStatusChanged(int status)
{
    const NetworkStatusChange change = networkStatusChange(agoNetStatues, status);
    AppState::shared()->networkStatus = change.status;
    agoNetStatues = change.status;
    // Posted last, so an observer that reads the shared status already finds the new one.
    if (!change.notification.isEmpty())
        NotificationCenter::defaultCenter().post(change.notification);
}

void AppDelegate::lookUpPublicIp()
{
    const QString stored = UserDefaults::standard().stringForKey(QStringLiteral("WANIPAdress"));
    // The stored text was enciphered when it was saved and is used as it is; the fallback address
    // stands in until the look-up answers.
    AppState::shared()->WANIPAdress = stored.isEmpty() ? encipheredAddress(Common::fallbackIp()) : stored;
    Common::deviceWANIPAdress(this, [this, stored](const QString &address) { publicIpLookedUp(address, stored); });
}

void AppDelegate::publicIpLookedUp(const QString &address, const QString &stored)
{
    const QString enciphered = encipheredAddress(address);
    AppState::shared()->WANIPAdress = enciphered;
    // The fallback address is not saved, so an address stored earlier stays in the defaults for
    // the next launch, and an unchanged one needs no write.
    if (address == Common::fallbackIp() || enciphered == stored)
        return;
    UserDefaults::standard().setString(QStringLiteral("WANIPAdress"), enciphered);
    UserDefaults::standard().synchronize();
}
