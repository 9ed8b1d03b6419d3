/*
 * Puts a new pan-back controller at the root of the shared key window for the tests, and finds it
 * again there.
 */
#include "tests/Common/PanBackWindow.h"

#include "Common/LCPanNavigationController.h"
#include "platform/views/Animation.h"
#include "platform/views/Window.h"

namespace common_testing {

LCPanNavigationController *installPanBackRoot(ViewController *root)
{
    Animation::setInstant(true);
    auto *navigation = new LCPanNavigationController(root ? root : new ViewController);
    Window *window = Window::key();
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    return navigation;
}

LCPanNavigationController *rootNavigation()
{
    // Gives null when the root is of another class or there is none.
    return qobject_cast<LCPanNavigationController *>(Window::key()->rootViewController());
}

}  // namespace common_testing
