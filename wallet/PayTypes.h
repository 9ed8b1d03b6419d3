#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>

// The wallet kinds of a pay channel ("PayType"): 1 bank, 2 Alipay, 3 WeChat,
// 4 QQ, 5 JD wallet, 6 Baidu wallet, 7 UnionPay wallet: their names in
// titles and prompts, their row icons and the schemes of their apps.
namespace PayTypes {

constexpr int first = 1;
constexpr int last = 7;

bool isKnown(int payType);
// The channel name that titles and prompts put in ("银联" for 1 and so on);
// empty for a kind outside 1 to 7.
QString channelName(int payType);
// Bank kinds (1 and 7) report a bank transfer; the others a wallet transfer.
bool isBankKind(int payType);
// The seven row icons, icon i - 1 for kind i.
const QStringList &xianxiaImgArr();
// The row icon of a kind; empty outside 1 to 7.
QString icon(int payType);
// The wallet app's address ("alipay:" and so on); empty for the bank and
// outside 1 to 7.
QString walletScheme(int payType);
// What the member is told when the wallet app is missing; empty when there is none.
QString missingWalletToast(int payType);
// The address opens one of the six wallet apps.
bool isWalletAddress(const QUrl &url);

}  // namespace PayTypes
