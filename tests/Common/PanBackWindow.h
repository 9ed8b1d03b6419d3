#pragma once

class LCPanNavigationController;
class ViewController;

namespace common_testing {

// Shows the window, with instant animations, and puts at its root a new
// pan-back navigation controller over `root` (a plain screen when none);
// the old root goes.
LCPanNavigationController *installPanBackRoot(ViewController *root = nullptr);
// The pan-back controller at the window's root, if that is one.
LCPanNavigationController *rootNavigation();

}  // namespace common_testing
