#include "tests/app/AppTestServer.h"

#include "Common/LCPanNavigationController.h"
#include "app/AppDelegate.h"
#include "platform/views/Animation.h"
#include "platform/views/Window.h"

namespace app_testing {

FakeOperator &server()
{
    static FakeOperator *fake = [] {
        auto *created = new FakeOperator;
        created->listen();
        created->useAsServer();
        return created;
    }();
    return *fake;
}

void launchApp()
{
    static bool launched = false;
    if (launched)
        return;
    launched = true;
    server();
    Animation::setInstant(true);
    AppDelegate::shared()->didFinishLaunchingWithOptions();
}

LCPanNavigationController *rootNavigation()
{
    return qobject_cast<LCPanNavigationController *>(Window::key()->rootViewController());
}

}  // namespace app_testing
