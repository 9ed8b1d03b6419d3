/*
 * Handles the home screen's guide picture and its two ways to support: a button floating at the
 * right edge and one in the navigation bar. The guide lies on the key window, not in this screen's
 * view, and shows only while a stored flag reads true; a tap fades it out and sets that flag to
 * false. The hud made by initHub is handed on when the navigation bar's button is tapped.
 */
#include "lobby/HallViewController.h"

#include "Common/AppState.h"
#include "Common/TabBarRoot.h"
#include "customer_service/KeFuEntry.h"
#include "customer_service/SuspensionAssistiveTouch.h"
#include "lobby/HallGeometry.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ProgressHud.h"
#include "platform/views/Screen.h"
#include "platform/views/TapGesture.h"
#include "platform/views/Window.h"
#include "ui/GuidePicture.h"
#include "ui/VersionGate.h"

namespace {

const QString firstLaunchKey = QStringLiteral("firstLaunch");

}  // namespace

void HallViewController::addbackTiShiImg()
{
    if (!UserDefaults::standard().boolForKey(firstLaunchKey))
        return;
    backTiShiImg = new ImageView(Screen::bounds());
    backTiShiImg->setUserInteractionEnabled(true);
    backTiShiImg->addGestureRecognizer(new TapGesture([this](GestureRecognizer &) { backTiShiImgPressed(); }));
    Window::key()->addSubview(backTiShiImg);
    // The guide holds the screen at once; its full-screen picture, not needed
    // for the first frame, follows it.
    Window::key()->afterFirstFrame(backTiShiImg, [guide = backTiShiImg.data()] {
        guide->setImageNamed(guidePicture(QStringLiteral("img_sy_kfts")));
    });
}

void HallViewController::backTiShiImgPressed()
{
    QPointer<ImageView> guide = backTiShiImg;
    // Cleared before the fade begins, so a second tap during it finds no guide and starts no
    // second animation. The local pointer keeps the view within reach until the fade ends.
    backTiShiImg.clear();
    if (guide)
        Animation::animate(guide, 0.3, [guide] { guide->setAlpha(0); }, [guide](bool) {
            if (guide)
                guide->deleteLater();
        });
    UserDefaults::standard().setBool(firstLaunchKey, false);
    UserDefaults::standard().synchronize();
}

void HallViewController::setAssistiveTouch()
{
    AppState *app = AppState::shared();
    // One button at a time: the one of an earlier home screen goes with its observers.
    delete app->assistiveTouch.data();
    // Flush with the right edge. On an 812-point screen the top is at 672 and the lower edge at
    // 722; on other screens the lower edge is 60 points above the bottom.
    app->assistiveTouch = new SuspensionAssistiveTouch(
        QRectF(Screen::width() - 50, Screen::height() - HallGeometry::byHeight(110, 140), 50, 50));
}

void HallViewController::initHub() { hud = KeFuEntry::initHub(view()); }

void HallViewController::keFuMenuBtnClick()
{
    if (!VersionGate::passes())
        return;
    TabBarRoot *root = AppState::shared()->customTabBar;
    // Without a tab root, a null navigation controller is passed on instead of following a null
    // pointer.
    KeFuEntry::open(KeFuEntry::Policy::homeScreen(), {root ? root->navigationController() : nullptr, nullptr, keFuMenuBtn, hud, {}});
}
