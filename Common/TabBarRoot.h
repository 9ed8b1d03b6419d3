#pragma once
#include "platform/views/ViewController.h"

#include <QPointer>
#include <QString>
#include <functional>

class ImageView;
class Label;
class NavigationController;
class View;

// The four-tab root as the screens below the app reach it: the shown tab,
// the third tab's unread badge and the recharge notice overlay, whose views
// it owns and the recharge hub fills and shows. Its navigation controller is the pan-back controller
// every screen is pushed on.
class TabBarRoot : public ViewController {
    Q_OBJECT
public:
    using ViewController::ViewController;
    ~TabBarRoot() override;

    // -1 before the first selection.
    virtual int selectedIndex() const = 0;
    // Shows the tab (0 home, 1 recharge); a root without tabs (a test's) does nothing.
    virtual void setSelectedIndex(int index) { Q_UNUSED(index); }

    // The sign-in gate of the home screen's buttons: opens the sign-in
    // pop-up; once signed in, `block` runs with "yes". A root without the
    // pop-up (a test's) does nothing.
    virtual void checkShouYeIsLogin(std::function<void(const QString &)> block) { Q_UNUSED(block); }
    // The wallet's account-setting panel for a WeChat member without an
    // account of their own.
    virtual void tanchuNewUserReg() {}

    // The navigation controller of the app's tab root; null without a root.
    static NavigationController *rootNavigation();
    // Pushes `screen`, animated, on it; without one the screen is deleted.
    static void push(ViewController *screen);

    // The unread badge on the third tab, made by the tab bar; screens only
    // show or hide it.
    Label *numberLab = nullptr;
    // The badge of the app's tab root, shown or hidden; nothing happens
    // while there is no root or badge.
    static void setNumberLabHidden(bool hidden);
    // True while there is no badge on screen to hide.
    static bool numberLabIsHidden();

    // The recharge notice overlay: the recharge hub makes `czmask` and opens it.
    QPointer<View> czmask;
    Label *cztitle = nullptr;
    Label *czlab1 = nullptr;
    ImageView *czdiImag = nullptr;  // the strip over the bar
    bool yanchiC = false;           // true while no overlay is open
    // Makes the overlay's title and text labels and the strip, once.
    void makeRechargeOverlayViews();
    // Takes the overlay's texts and dim view off the screen; the strip stays.
    void closeRechargeOverlay();
};
