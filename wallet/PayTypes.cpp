/*
 * Maps a pay type number to its channel name and its kind of transfer.
 */
#include "wallet/PayTypes.h"

#include <QStringList>

namespace PayTypes {

bool isKnown(int payType) { return payType >= first && payType <= last; }

QString channelName(int payType)
{
    static const QStringList names{QStringLiteral("银联"),     QStringLiteral("支付宝"),   QStringLiteral("微信"),
                                   QStringLiteral("QQ"),       QStringLiteral("京东钱包"), QStringLiteral("百度钱包"),
                                   QStringLiteral("银联钱包")};
    // The list follows the numbers from `first` on, so 3 reads index 2; raising `last` needs
    // another name here.
    return isKnown(payType) ? names.at(payType - first) : QString();
}

bool isBankKind(int payType) { return payType == 1 || payType == 7; }

}  // namespace PayTypes
