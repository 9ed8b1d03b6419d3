#pragma once
#include "tests/fixtures/FakeOperator.h"

class LCPanNavigationController;

namespace app_testing {

// The fake operator of this test process; the app is pointed at it on every call.
FakeOperator &server();
// Launches the app once per process, with instant animations; every later
// call settles it (below), so that each test starts where the last left
// nothing behind.
void launchApp();
// Lets the replies still on their way arrive, then closes every pop-up
// (opening nothing) and the keyboard.
void settle();
// The pan-back controller at the window's root.
LCPanNavigationController *rootNavigation();

}  // namespace app_testing
