#pragma once

// The wallet's offline screens and record lists as the recharge screens
// open them: each is pushed, animated, on the navigation controller of the
// four-tab root.
namespace WalletScreens {

// The receiving accounts of an offline channel of kind `payType`, with its limits.
void pushReceivingAccounts(int payType, double max, double min);
// The offline transfers the member reported.
void pushOfflineRecords();
// The online recharges, whose back button returns to the root.
void pushOnlineRecords();

}  // namespace WalletScreens
