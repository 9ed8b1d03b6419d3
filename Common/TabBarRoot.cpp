#include "Common/TabBarRoot.h"

#include "Common/AppState.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/View.h"

TabBarRoot::~TabBarRoot()
{
    // The overlay views may stand on the window; they go with the tab root.
    delete cztitle;
    delete czlab1;
    delete czmask.data();
    delete czdiImag;
}

void TabBarRoot::closeRechargeOverlay()
{
    if (czlab1)
        czlab1->removeFromSuperview();
    if (cztitle)
        cztitle->removeFromSuperview();
    if (czmask) {
        czmask->removeFromSuperview();
        czmask->deleteLater();
    }
    czmask = nullptr;
}

void TabBarRoot::setNumberLabHidden(bool hidden)
{
    const TabBarRoot *root = AppState::shared()->customTabBar;
    if (root && root->numberLab)
        root->numberLab->setHidden(hidden);
}

bool TabBarRoot::numberLabIsHidden()
{
    const TabBarRoot *root = AppState::shared()->customTabBar;
    return !root || !root->numberLab || root->numberLab->isHidden();
}

NavigationController *TabBarRoot::rootNavigation()
{
    TabBarRoot *root = AppState::shared()->customTabBar;
    return root ? root->navigationController() : nullptr;
}

void TabBarRoot::push(ViewController *screen)
{
    if (NavigationController *navigation = rootNavigation())
        navigation->pushViewController(screen, true);
    else
        delete screen;
}
