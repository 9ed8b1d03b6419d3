#include "wallet/WalletApps.h"

#include "Common/Common.h"
#include "platform/views/Application.h"
#include "wallet/PayTypes.h"

#include <QUrl>

namespace {

// The wallet's address when the system can open it; else the member is told.
QUrl installedWallet(int payType)
{
    const QString scheme = PayTypes::walletScheme(payType);
    if (scheme.isEmpty())
        return {};
    const QUrl url(scheme);
    if (Application::canOpenURL(url))
        return url;
    Common::showAlert(PayTypes::missingWalletToast(payType));
    return {};
}

}  // namespace

namespace WalletApps {

void open(int payType)
{
    const QUrl url = installedWallet(payType);
    if (!url.isEmpty())
        Application::openURL(url);
}

void checkInstalled(int payType) { installedWallet(payType); }

}  // namespace WalletApps
