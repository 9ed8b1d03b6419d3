/*
 * Each call here returns at once and changes nothing, whatever kind or limits it gets.
 */
#include "wallet/WalletScreens.h"
#include <QtGlobal>

namespace WalletScreens {

void pushReceivingAccounts(int payType, double max, double min)
{
    Q_UNUSED(payType);
    Q_UNUSED(max);
    Q_UNUSED(min);
}

void pushOfflineRecords() {}

void pushOnlineRecords() {}

}  // namespace WalletScreens
