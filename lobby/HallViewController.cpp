/*
 * Puts the home screen together and decides when it talks to the server. viewDidLoad builds the
 * navigation bar, table, banner, lottery strip and figures and registers for notifications, while
 * its requests wait for the first frame. Each appearance then refreshes the menus, the support dot
 * and the member's data. A change of network repeats the start-up check of configuration and
 * version, which covers the screen with an overlay until both are answered.
 */
#include "lobby/HallViewController.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/AppHooks.h"
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "Common/WPHTTPSessionManager.h"
#include "lobby/HallGeometry.h"
#include "lobby/LobbyBanner.h"
#include "platform/core/Dispatch.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "ui/CustomAlertView.h"
#include "ui/LoadVeil.h"
#include "ui/Mytable.h"
#include "ui/NoticeLabe.h"
#include "ui/VersionPrompts.h"

#include <QJsonObject>
#include <memory>

namespace {

bool hallOffline() { return AppState::shared()->networkStatus.get() == QLatin1String("NotReachable"); }

void showKeFuDot(Button *button, bool dot)
{
    // The dot is part of the picture, so showing or hiding it swaps the button's whole image.
    button->setBackgroundImage(Images::named(dot ? QStringLiteral("nav_kefu_hongdian") : QStringLiteral("nav_kefu")));
}

}  // namespace

HallViewController::~HallViewController()
{
    // The observers registered in viewDidLoad capture this screen, so they have to go before it
    // does, or a later notification would call into a destroyed object.
    NotificationCenter::defaultCenter().removeObserver(this);
    // An invitation or a guide left up goes with the root that is thrown away.
    delete _backView.data();
    delete backTiShiImg.data();
}

HttpRequestOptions HallViewController::getAHTTPSessionManager() { return WPHTTPSessionManager::plainClient(); }

void HallViewController::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    // While this is false, viewDidAppear doesn't ask for the marquee's text.
    titleBool = false;
    view()->setBackgroundColor(Color::white());
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    setNavTitleImg(QStringLiteral("dating_title"));
    setNavLeftMenuBtn(QStringLiteral("leftMenuImg"));
    setNavRightMenuBtn(QStringLiteral("rightMenuImg"));

    // Leaves 44 points free to its right: on a 375-point screen it spans 287 to 331.
    keFuMenuBtn = new Button(QRectF(Screen::width() - 88, HallGeometry::byHeight(20, 40), 44, 44));
    showKeFuDot(keFuMenuBtn, false);
    keFuMenuBtn->setAction([this] { keFuMenuBtnClick(); });
    navigationView()->addSubview(keFuMenuBtn);

    m_table = new Mytable(Screen::bounds());
    m_table->setBackgroundColor(Color::clear());
    headerView = new View(QRectF(0, 0, Screen::width(), Screen::height() - 64));
    m_table->setTableHeaderView(headerView);
    m_table->setTableFooterView(new View);
    // The page is laid out to fit without scrolling; only a screen 480 points high may scroll.
    m_table->setScrollEnabled(Screen::height() == 480);
    view()->addSubview(m_table);
    // The table fills the whole screen and was added later, so without this it would cover the
    // navigation bar and take its taps.
    view()->bringSubviewToFront(navigationView());

    // Must exist before the gift, group and amount requests, which all go through it.
    httpManager = new AFHttpRequestManager(this);
    // The configuration it asks for is written into labels that buildAppInfoView makes further
    // down, so they have to be built before the answer can arrive.
    dispatchGroupCheckVersionAndAppInfo();
    // The screen asks the server once its first frame is up: the first frame waits for nothing.
    Window::key()->afterFirstFrame(this, [this] {
        // The group request carries the user's guid, so it waits until the user has been restored.
        UserManager::sharedUser()->whenRestored(this, [this] {
            if (Common::userIsLogin())
                getClientGrouptype();
        });
        if (!hallOffline())
            requestADData();
        requestLottery();
    });

    // Stored ads fill the banner at once; without them a bordered loading picture holds its place.
    // Fresh ads are requested in both cases, unless the network is down.
    if (const std::optional<QList<ADModel>> stored = LobbyBanner::stored()) {
        adObjArray = *stored;
        addScrollViewImg();
    } else {
        adHoderImageView = new ImageView(LobbyBanner::frame());
        adHoderImageView->setImageNamed(QStringLiteral("img_banner_loading"));
        adHoderImageView->setCornerRadius(5);
        adHoderImageView->setContentMode(ImageView::ContentMode::AspectFill);
        adHoderImageView->setClipsToBounds(true);
        adHoderImageView->setBorderWidth(1);
        adHoderImageView->setBorderColor(Color::rgb(204, 204, 204));
        headerView->addSubview(adHoderImageView);
    }
    buildCaiZhong();
    buildAppInfoView();

    // A registration whose welcome was never shown.
    const QString registered = QStringLiteral("注");
    if (UserDefaults::standard().stringForKey(registered) == QStringLiteral("注册"))
        UserDefaults::standard().removeObject(registered);

    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, QStringLiteral("checkNetworkStatus"), [this](const QVariant &) { checkNetworkStatusNotification(); });
    center.addObserver(this, QStringLiteral("haveMessageNotification"), [this](const QVariant &) { haveMessageNotification(); });
    center.addObserver(this, QStringLiteral("getLottery"), [this](const QVariant &) { requestLottery(); });
    // Comes after the overlay of the start-up check has been put up, so that the guide lies on top
    // of it.
    addbackTiShiImg();
    initHub();
    dispatch::mainAfter(400, this, [this] { setAssistiveTouch(); });
}

void HallViewController::viewDidAppear(bool animated)
{
    FatherViewController::viewDidAppear(animated);
    // Being offline only shows the message; the refreshes below go ahead all the same.
    if (hallOffline())
        Common::showNoNetWorkView(QStringLiteral("哎呦,网络开小差了"));
    refreshMenus();
    // The stored state decides at each appearance, so a dot set by a notification disappears here
    // once AppState no longer reports a message.
    showKeFuDot(keFuMenuBtn, AppState::shared()->isHaveKeFuMessage);
    if (noticeLab)
        noticeLab->start();
    Window::key()->afterFirstFrame(this, [this] {
        // These requests belong to a member, so they wait for the restored user and are left out
        // when nobody is signed in.
        UserManager::sharedUser()->whenRestored(this, [this] {
            if (Common::userIsLogin()) {
                getAmount();
                getmessage();
                getIsHaveNotice();
            }
        });
        // Still the starting text, so no usable configuration has been shown yet. Once a rate of
        // at least one percent is up, later appearances don't ask again.
        if (earningRate->text() == QLatin1String("0"))
            requestAppInfo();
        if (titleBool)
            getNoticeData();
    });
}

void HallViewController::viewDidDisappear(bool animated)
{
    FatherViewController::viewDidDisappear(animated);
    // Pairs with the start in viewDidAppear, so the marquee runs only while the screen is showing.
    // It may not have been made yet, hence the test.
    if (noticeLab)
        noticeLab->stop();
}

void HallViewController::checkNetworkStatusNotification()
{
    dispatchGroupCheckVersionAndAppInfo();
    requestADData();
}

void HallViewController::haveMessageNotification() { showKeFuDot(keFuMenuBtn, true); }

void HallViewController::dispatchGroupCheckVersionAndAppInfo()
{
    // The overlay goes with a home screen thrown away with its root, or once
    // both requests have been answered, either way.
    auto pending = std::make_shared<int>(2);
    // All copies of this callback share one counter. Each request calls it once, on success or
    // failure: the first answer takes it from 2 to 1, the second to 0, and that one removes the
    // overlay. A repeated check has a counter and overlay of its own.
    auto leave = [pending, veil = QPointer<LoadVeil>(LoadVeil::showForRequest(this))] {
        if (--*pending == 0 && veil)
            veil->dismissAndDelete();
    };

    // The overlay shows at once, over the screen and under its guide; the
    // requests go once the first frame is up.
    Window::key()->afterFirstFrame(this, [this, leave] {
        HttpSession::get(
            GetIPUtil::getIP() + QStringLiteral("/api/user/getconfig"), {}, getAHTTPSessionManager(), this,
            [this, leave](const QJsonValue &reply) {
                // Applied before the count goes down, so the figures are in place when the overlay
                // goes.
                applyConfiguration(reply.toObject());
                leave();
            },
            [leave](const HttpFailure &) { leave(); });
        HttpSession::get(
            GetIPUtil::getIP() + QStringLiteral("/api/user/GetAppVersion"), {}, getAHTTPSessionManager(), this,
            [leave](const QJsonValue &reply) {
                VersionPrompts::answer(reply.toObject(), VersionPrompts::Asker::HomeScreen);
                leave();
            },
            [this, leave](const HttpFailure &) {
                // Only the version request offers to reconnect. A failed configuration request
                // just counts down, so a server out of reach brings one prompt, not two.
                offerReconnect();
                leave();
            });
    });
}

void HallViewController::offerReconnect()
{
    CustomAlertView *alert = CustomAlertView::sharedAlert();
    // The alert is shared, so its button type is set anew before it is shown.
    alert->butType = QStringLiteral("2");
    // The callback captures nothing of this screen, as the alert may outlast it and the rebuild
    // may throw the screen away with its root. The address is reset before the rebuild, so the new
    // root starts without the old one.
    alert->yuebuzuViewWithTitle(QStringLiteral("提示"), QStringLiteral("服务器连接失败，请重新连接"), [](const QString &) {
        AppState::shared()->IP = QStringLiteral("");
        if (const AppHooks::Action &rebuild = AppHooks::installed().rebuildTabRoot)
            rebuild();
    });
}
