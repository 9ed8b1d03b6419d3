/*
 * Starts the real app once per test process against one fake operator and brings it back to a
 * quiet state between tests. Launching and rebuilding the root both end in `settle`, which waits
 * for replies first and closes pop-ups afterwards, since a late reply could raise another one. The
 * app delegate, the alert and the app state are shared objects, so whatever a test leaves in them
 * reaches the next test.
 */
#include "tests/app/AppTestServer.h"

#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/LCPanNavigationController.h"
#include "app/AppDelegate.h"
#include "app/CustomTabBarViewController.h"
#include "lobby/HallViewController.h"
#include "platform/views/Animation.h"
#include "platform/views/Application.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/support/TestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/LoadVeil.h"

#include <QApplication>
#include <QJsonObject>
#include <QSignalSpy>
#include <QWidget>

namespace app_testing {

FakeOperator &server()
{
    // Created and set listening on the first call only, and never deleted, so it stays up until
    // the process ends.
    static FakeOperator *fake = [] {
        auto *created = new FakeOperator;
        created->listen();
        return created;
    }();
    // Each case starts with the environment it was launched with.
    fake->useAsServer();
    return *fake;
}

void launchApp()
{
    static bool launched = false;
    if (launched) {
        settle();
        return;
    }
    launched = true;
    // The app has to be pointed at the fake operator before launching sends its first requests.
    server();
    Animation::setInstant(true);
    // Must be listening before the launch begins, or a signal sent during the call would be
    // missed.
    QSignalSpy finished(AppDelegate::shared(), &AppDelegate::launchFinished);
    AppDelegate::shared()->didFinishLaunchingWithOptions();
    testing_support::waitUntil([&finished] { return !finished.isEmpty(); });
    settle();
}

void settle()
{
    Animation::setInstant(true);
    testing_support::waitUntilAnswered();
    // A home screen's version check keeps its loading overlay up until both replies are in.
    testing_support::waitUntil(
        [] { return view_testing::findViews([](View *view) { return qobject_cast<LoadVeil *>(view); }).isEmpty(); });
    // Closing a version card can open its address, so opening does nothing while the cards are
    // being closed.
    Application::setURLOpener([](const QUrl &) {});
    CustomAlertView *alert = CustomAlertView::sharedAlert();
    // Closing one card can bring up another, so the five kinds are checked again each round. The
    // limit of 50 rounds keeps a card that refuses to close from hanging the tests.
    for (int i = 0; i < 50 && (alert->blackView() || alert->dro() || alert->urlDown() || alert->update() || alert->nickView());
         ++i) {
        if (alert->blackView())
            alert->cancelBtnClick();
        if (alert->dro())
            alert->iknow();
        if (alert->urlDown())
            alert->downgengxin();
        if (alert->update())
            alert->gengxin();
        if (alert->nickView())
            alert->quxiaoNick();
        testing_support::waitForQueuedWork();  // the closed cards go
    }
    Application::setURLOpener({});
    // The first start's guide over the window.
    if (CustomTabBarViewController *tabBar = AppDelegate::shared()->customTabBar()) {
        // `value(0)` gives null for an empty list, so a root without tabs or screens skips the
        // guide.
        NavigationController *homeTab = tabBar->viewControllers().value(0);
        auto *home = homeTab ? qobject_cast<HallViewController *>(homeTab->viewControllers().value(0)) : nullptr;
        if (home && home->backTiShiImg)
            home->backTiShiImgPressed();
    }
    Common::unShowNoNetWork();
    Common::unShowLoginSuccView();
    // Taking the focus from the field is what puts the keyboard away.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
}

void answerHomeScreenChecks()
{
    server().on("GET", QStringLiteral("/api/user/getconfig"), FakeReply::json(QJsonObject{{"flag", 0}}));
    server().on("GET", QStringLiteral("/api/user/GetAppVersion"), FakeReply::json(QJsonObject{{"flag", 0}}));
}

void rebuildRoot()
{
    // Scripted before the rebuild, because the new home screen sends these checks on its own.
    answerHomeScreenChecks();
    AppDelegate::shared()->goMainTabbarVC();
    settle();
}

void forgetNewerVersion()
{
    AppState::shared()->netVersion = 0;
    AppState::shared()->versionUrl = QString();
}

QString addressOpenedByTheVersionAlert()
{
    QStringList opened;
    // The opener writes to a local list, so it has to be taken out again before this function
    // returns.
    Application::setURLOpener([&opened](const QUrl &url) { opened << url.toString(); });
    if (testing_support::waitUntil([] { return view_testing::findLabel(QStringLiteral("检测到有新版本")) != nullptr; })) {
        // Pressed only if the alert appeared in time. Otherwise the list stays empty and the
        // result is an empty string.
        CustomAlertView::sharedAlert()->DetermineTishi();
        testing_support::waitUntil([&opened] { return !opened.isEmpty(); });
    }
    Application::setURLOpener({});
    return opened.value(0);
}

LCPanNavigationController *rootNavigation()
{
    return qobject_cast<LCPanNavigationController *>(Window::key()->rootViewController());
}

}  // namespace app_testing
