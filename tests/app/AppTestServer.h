#pragma once
#include "tests/fixtures/FakeOperator.h"

class LCPanNavigationController;

namespace app_testing {

// The fake operator of this test process; the app is pointed at it.
FakeOperator &server();
// Launches the app once per process (later calls do nothing), with
// instant animations.
void launchApp();
// The pan-back controller at the window's root.
LCPanNavigationController *rootNavigation();

}  // namespace app_testing
