#pragma once

// The wallet app of a channel's "PayType", reached by its scheme.
namespace WalletApps {

// Brings the wallet app to the front, or tells the member it is missing.
// The bank and kinds outside 1 to 7 open nothing.
void open(int payType);
// Only tells the member when the wallet app is missing.
void checkInstalled(int payType);

}  // namespace WalletApps
