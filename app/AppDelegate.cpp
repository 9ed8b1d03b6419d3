/*
 * Runs the launch in two halves and builds the tab root that the app's screens hang on.
 * didFinishLaunchingWithOptions installs the hooks, updates the launch flags, builds the root and
 * shows the window; finishLaunching follows after the first frame with the outside clients and the
 * network watching. The current tab bar is not a member: installTabRoot stores it in AppState and
 * customTabBar reads it back. The hooks therefore look it up when they are called, not when they
 * are installed, and so keep working after goMainTabbarVC has replaced the root.
 */
#include "app/AppDelegate.h"

#include "Common/AppHooks.h"
#include "Common/AppSettings.h"
#include "Common/AppState.h"
#include "Common/AppVersion.h"
#include "Common/Common.h"
#include "Common/CustomNavigationBarController.h"
#include "Common/LCPanNavigationController.h"
#include "Common/XMPPManager.h"
#include "account/AccountViewController.h"
#include "account/MineViewController.h"
#include "account/safePassVC.h"
#include "account/setPhoneVC.h"
#include "app/CustomTabBarViewController.h"
#include "app/LaunchFlags.h"
#include "customer_service/KeFuEntry.h"
#include "lobby/DynamicsViewController.h"
#include "lobby/HallViewController.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/outside/PushClient.h"
#include "platform/outside/SharingClient.h"
#include "platform/views/Color.h"
#include "platform/views/FontConfigWarmUp.h"
#include "platform/views/Window.h"
#include "ui/CustomAlertView.h"
#include "ui/EnvelopePopUps.h"
#include "ui/FriendRequestPopUp.h"
#include "wallet/RechargeVC.h"

namespace {

// Pushes `screen` on the navigation controller of the four-tab root, when there is one.
void pushOnTabRoot(CustomTabBarViewController *tabBar, ViewController *screen)
{
    // Takes over `screen`: the hooks pass a newly made one and keep no pointer, so it would leak
    // here if it were not deleted.
    if (!tabBar || !tabBar->navigationController()) {
        delete screen;
        return;
    }
    tabBar->navigationController()->pushViewController(screen, true);
}

}  // namespace

AppDelegate *AppDelegate::shared()
{
    // Made once, even if threads race to the first call, and never deleted, so it is still there
    // for handlers that captured `this`.
    static AppDelegate *delegate = new AppDelegate;
    return delegate;
}

void AppDelegate::prepareLaunch()
{
    EventDispatcher::chooseQtsOwn();
    FontConfigWarmUp::start();  // once
}

bool AppDelegate::didFinishLaunchingWithOptions(const QVariantMap &launchOptions)
{
    prepareLaunch();
    // These need the application object: Qt finds its fonts and image plugins through it.
    FontConfigWarmUp::prepareFontDatabase();
    // Comes before the root is built, so that the hooks are already set when the tab controllers
    // are made.
    installHooks();
    // The hall reads the launch flags while the root is built; they reach
    // the disk once the first frame has shown.
    UserDefaults::standard().holdWrites();
    LaunchFlags::update(AppVersion::abcForm(AppVersion::runningText()));
    Window *window = Window::key();
    window->setBackgroundColor(Color::white());
    window->setUnhandledTouchEnded([this](const Touch &) { touchesEnded(); });
    goMainTabbarVC();
    window->makeKeyAndVisible();
    // A second launch keeps the lifecycle object it finds. The QPointer reads null again if that
    // object has been destroyed, and a new one is then made.
    if (!m_lifecycle)
        m_lifecycle = new ApplicationLifecycle(window, this);
    AppState::shared()->grouptype = QStringLiteral("1");
    // The options are captured by value, because this runs after the function has returned and the
    // caller's map may be gone.
    window->afterFirstFrame(this, [this, launchOptions] {
        // Ends the hold begun before the flags were updated. It comes first, so that the rest of
        // the launch runs with writes allowed again.
        UserDefaults::standard().resumeWrites();
        finishLaunching(launchOptions);
    });
    return true;
}

void AppDelegate::finishLaunching(const QVariantMap &launchOptions)
{
    launchOutsideClients(launchOptions);

    Reachability &reachability = Reachability::shared();
    // The handler is set before monitoring starts, so that the first status reported finds it in
    // place.
    reachability.setStatusChangeHandler([this](int status) { reachabilityStatusChanged(status); });
    reachability.startMonitoring();
    getUUID();
    lookUpPublicIp();
    emit launchFinished();
}

void AppDelegate::installHooks()
{
    installEnvelopePopUps();
    installFriendRequestPopUp();
    AppHooks &hooks = AppHooks::installed();
    hooks.afterForcedSignOut = [this] {
        // The new root is in place before the chat manager is disconnected, so whatever the
        // disconnection sets off finds the new tab bar through AppState.
        CustomAlertView::sharedAlert()->quxiaoNick();
        affirmGogin();
        XMPPManager::sharedManager()->disconnect();
    };
    hooks.rebuildTabRoot = [this] { goMainTabbarVC(); };
    hooks.openRechargeHub = [this](int enterType) {
        CustomTabBarViewController *tabBar = customTabBar();
        // Tested before the screen is made, so there is nothing to delete on the way out, unlike
        // in pushOnTabRoot.
        if (!tabBar || !tabBar->navigationController())
            return;
        auto *hub = new RechargeVC;
        // Set before the push, so that the screen has its type by the time it is shown.
        hub->enterType = enterType;
        tabBar->navigationController()->pushViewController(hub, true);
    };
    hooks.openPhoneBinding = [this] { pushOnTabRoot(customTabBar(), new setPhoneVC); };
    hooks.openWithdrawalPassword = [this] { pushOnTabRoot(customTabBar(), new safePassVC); };
    // Pushes on the navigation controller of the asking screen, not on that of the tab root, so
    // going back returns to the asker.
    hooks.openAccountRecords = [](ViewController *from) {
        if (from && from->navigationController())
            from->navigationController()->pushViewController(new AccountViewController, true);
    };
    hooks.rebatesCustomerService = {KeFuEntry::initHub, [this](ViewController *host, ProgressHud *hud) {
        // Looked up at each opening; without a tab bar a null navigation controller is passed on.
        CustomTabBarViewController *tabBar = customTabBar();
        KeFuEntry::open(KeFuEntry::Policy::rebates(),
                        {tabBar ? tabBar->navigationController() : nullptr, host, nullptr, hud, {}});
    }};
    hooks.roomCustomerService = {KeFuEntry::initHub, KeFuEntry::openFromRoom};
}

void AppDelegate::launchOutsideClients(const QVariantMap &launchOptions)
{
    CustomerServiceClient &service = CustomerServiceClient::shared();
    const QString error = service.initializeSDK(customerServiceOptions());
    // A null text means success; an empty one that is not null would count as an error. A failure
    // is logged and the launch goes on.
    if (!error.isNull())
        qWarning("customer service client: %s", qPrintable(error));
    // Matches one to three characters between square brackets, none of them a bracket: "[ab]" is
    // taken as an emoji, "[abcd]" and "[]" are not.
    service.setEmojiEscapePattern(QStringLiteral("\\[[^\\[\\]]{1,3}\\]"));
    service.setEmojiDictionary(CustomerServiceClient::commonEmojiTable());
    registerNotifications();
    setupNotifiers();

    PushClient &push = PushClient::shared();
    push.registerForRemoteNotificationTypes(PushClient::Alert | PushClient::Badge | PushClient::Sound);
    push.setupWithOption(launchOptions, {AppSettings::value(QStringLiteral("pushAppKey")),
                                         AppSettings::value(QStringLiteral("pushChannel")), true, QString()});

    const QString bundleIdentifier = AppSettings::value(QStringLiteral("bundleIdentifier"));
    // A key of the bundle's own wins over the default. For a bundle "a.b" the setting asked first
    // is "sharingAppKey.a.b", and "sharingAppKey.default" is read when that is empty.
    QString sharingKey = AppSettings::value(QStringLiteral("sharingAppKey.") + bundleIdentifier);
    if (sharingKey.isEmpty())
        sharingKey = AppSettings::value(QStringLiteral("sharingAppKey.default"));
    SharingClient &sharing = SharingClient::shared();
    // Three platforms are registered, but both callbacks act for WeChat alone; Moments and
    // Favorites pass through them without effect.
    sharing.registerActivePlatforms(
        sharingKey, {SharingClient::WeChat, SharingClient::WeChatMoments, SharingClient::WeChatFavorites},
        [&sharing](int platform) {
            if (platform == SharingClient::WeChat)
                sharing.connectWeChat();
        },
        [](int platform, SharingClient::WeChatConfiguration &configuration) {
            if (platform != SharingClient::WeChat)
                return;
            configuration.appId = AppSettings::value(QStringLiteral("wechatAppId"));
            configuration.appSecret = AppSettings::value(QStringLiteral("wechatAppSecret"));
        });
}

void AppDelegate::goMainTabbarVC()
{
    // The order of the list is the order of the tabs: the hall is tab 0, which installTabRoot
    // selects.
    installTabRoot(new CustomTabBarViewController,
                   {new HallViewController, new RechargeVC, new DynamicsViewController, new MineViewController});
}

void AppDelegate::installTabRoot(CustomTabBarViewController *tabBar, const QList<ViewController *> &tabRoots)
{
    QList<NavigationController *> navigations;
    for (ViewController *root : tabRoots)
        navigations.append(new CustomNavigationBarController(root));
    tabBar->setViewControllers(navigations);
    // Stored before the window takes the new root, so that code run by the switch already gets the
    // new bar from customTabBar().
    AppState::shared()->customTabBar = tabBar;
    tabBar->setSelectedIndex(0);
    Window::key()->setRootViewController(new LCPanNavigationController(tabBar));
}

void AppDelegate::affirmGogin() { goMainTabbarVC(); }

CustomTabBarViewController *AppDelegate::customTabBar() const
{
    // Gives null both when no bar is stored and when the stored object is of another type, so
    // callers must test the result.
    return qobject_cast<CustomTabBarViewController *>(AppState::shared()->customTabBar.data());
}

void AppDelegate::getUUID()
{
    const QString vendor = Common::randomUUID();
    // Both values go into one arg() call, so a "%2" inside the device type would not be replaced
    // in turn. With type "X" and a null id the result is "X+(null)".
    AppState::shared()->UUID =
        QStringLiteral("%1+%2").arg(Common::iphoneType(), vendor.isNull() ? QStringLiteral("(null)") : vendor);
}

void AppDelegate::touchesEnded()
{
    CustomTabBarViewController *tabBar = customTabBar();
    // The panel is reached through the tab bar, and either may be missing; the touch is then
    // ignored.
    if (tabBar && tabBar->signIn())
        tabBar->signIn()->accountSettingTouchesEnded();
}
