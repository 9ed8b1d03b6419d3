/*
 * Makes, closes and finally deletes the recharge overlay's views, and gives screens static access
 * to the app's tab root. The static methods find that root through AppState and allow for its
 * absence.
 */
#include "Common/TabBarRoot.h"

#include "Common/AppState.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/View.h"

TabBarRoot::~TabBarRoot()
{
    // The overlay views may stand on the window; they go with the tab root.
    delete cztitle;
    delete czlab1;
    delete czmask.data();
    delete czdiImag;
}

void TabBarRoot::makeRechargeOverlayViews()
{
    // czlab1 stands for all three views, which are made together; a second set would leak the
    // first.
    if (czlab1)
        return;
    czlab1 = new Label;
    czlab1->setTextColor(Color::white());
    czlab1->setFont(Font::system(12));
    czlab1->setNumberOfLines(0);
    cztitle = new Label;
    cztitle->setFont(Font::system(16));
    cztitle->setTextColor(Color::rgb(255, 239, 166));
    cztitle->setTextAlignment(Qt::AlignHCenter);
    // The frame comes from the screen size at the first call and is not worked out again here.
    czdiImag = new ImageView(QRectF(0, Screen::height() - 48, Screen::width(), 48));
    czdiImag->setBackgroundColor(Color::black());
    czdiImag->setAlpha(0.7);
}

void TabBarRoot::closeRechargeOverlay()
{
    if (czlab1)
        czlab1->removeFromSuperview();
    if (cztitle)
        cztitle->removeFromSuperview();
    if (czmask) {
        czmask->removeFromSuperview();
        // Deleted later, so that an event handler of this view which led here can still return.
        czmask->deleteLater();
    }
    // The QPointer would stay set until the deferred deletion; cleared now, it reads as no overlay
    // at once.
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

// Takes `screen` over in either case, so a caller must not count on it still existing afterwards.
void TabBarRoot::push(ViewController *screen)
{
    if (NavigationController *navigation = rootNavigation())
        navigation->pushViewController(screen, true);
    else
        delete screen;
}
