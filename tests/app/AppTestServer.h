#pragma once
#include "tests/fixtures/FakeOperator.h"

class LCPanNavigationController;

namespace app_testing {

// The fake operator of this test process; the app is pointed at it on every call.
FakeOperator &server();
// Launches the app once per process, with instant animations, and settles
// it (below); every later call settles it again, so that each test starts
// where the last left nothing behind.
void launchApp();
// Lets the replies still on their way arrive (a home screen's version check
// included), then closes every pop-up and toast
// (opening nothing), the home screen's first-use guide and the keyboard.
void settle();
// Scripts replies to the home screen's configuration and version requests
// that change nothing, so that a rebuilt root shows no prompt of its own.
void answerHomeScreenChecks();
// Rebuilds the four-tab root with the home screen's checks answered
// (answerHomeScreenChecks) and settles.
void rebuildRoot();
// Back to no newer version known from the server.
void forgetNewerVersion();
// Presses OK on the alert "检测到有新版本" once it shows; the address its OK
// opened, empty when it showed none or opened nothing.
QString addressOpenedByTheVersionAlert();
// The pan-back controller at the window's root.
LCPanNavigationController *rootNavigation();

}  // namespace app_testing
