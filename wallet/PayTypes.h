#pragma once
#include <QString>

// The wallet kinds of a pay channel ("PayType"): 1 bank, 2 Alipay, 3 WeChat,
// 4 QQ, 5 JD wallet, 6 Baidu wallet, 7 UnionPay wallet.
namespace PayTypes {

constexpr int first = 1;
constexpr int last = 7;

bool isKnown(int payType);
// The channel name that titles and prompts put in ("银联" for 1 and so on);
// empty for a kind outside 1 to 7.
QString channelName(int payType);
// Bank kinds (1 and 7) report a bank transfer; the others a wallet transfer.
bool isBankKind(int payType);

}  // namespace PayTypes
