#include "Common/AppState.h"
#include "Common/LCPanNavigationController.h"
#include "Common/UserManager.h"
#include "account/MineViewController.h"
#include "app/AppDelegate.h"
#include "app/CustomTabBarViewController.h"
#include "lobby/DynamicsViewController.h"
#include "lobby/HallViewController.h"
#include "Common/Common.h"
#include "platform/core/AppDataFolder.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/UserDefaults.h"
#include "platform/outside/CustomerServiceClient.h"
#include "platform/outside/PushClient.h"
#include "platform/outside/SharingClient.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/app/AppTestServer.h"
#include "tests/support/HungBus.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"
#include "ui/WPNumberLab.h"
#include "wallet/RechargeVC.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>

namespace {

template <typename Screen>
bool tabRootIs(CustomTabBarViewController *tabBar, int index)
{
    const QList<ViewController *> stack = tabBar->viewControllers().value(index)->viewControllers();
    return stack.size() == 1 && qobject_cast<Screen *>(stack.first());
}

// The app starts again on empty storage, as on its first launch.
// The app as it was never launched, short of its window.
void forgetEveryLaunch()
{
    app_testing::launchApp();
    testing_support::clearStoredState();
    UserManager::resetForTesting();
    AppState::shared()->resetForTesting();
    app_testing::server().clear();
}

// Whether the process maps the module that holds the network's libraries.
bool networkModuleMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libplatform_net_engine");
}

void firstLaunch()
{
    forgetEveryLaunch();
    QSignalSpy finished(AppDelegate::shared(), &AppDelegate::launchFinished);
    AppDelegate::shared()->didFinishLaunchingWithOptions();
    finished.wait(15000);
}

}  // namespace

TEST(Startup, LaunchShowsTheFourTabRootAndRegistersTheOutsideClients)
{
    firstLaunch();
    AppDelegate *app = AppDelegate::shared();
    AppState *appState = AppState::shared();

    LCPanNavigationController *root = app_testing::rootNavigation();
    ASSERT_TRUE(root);
    CustomTabBarViewController *tabBar = app->customTabBar();
    ASSERT_EQ(root->viewControllers(), QList<ViewController *>{tabBar});
    EXPECT_EQ(tabBar->selectedIndex(), 0);
    ASSERT_EQ(tabBar->viewControllers().size(), 4);
    EXPECT_TRUE(tabRootIs<HallViewController>(tabBar, 0));
    EXPECT_TRUE(tabRootIs<RechargeVC>(tabBar, 1));
    EXPECT_TRUE(tabRootIs<DynamicsViewController>(tabBar, 2));
    EXPECT_TRUE(tabRootIs<MineViewController>(tabBar, 3));
    EXPECT_EQ(qobject_cast<RechargeVC *>(tabBar->viewControllers()[1]->viewControllers().first())->enterType, 0);
    for (const char *title : {"首页", "充值", "动态", "我的"})
        EXPECT_TRUE(view_testing::findLabel(QString::fromUtf8(title))) << title;
    EXPECT_TRUE(tabBar->yanchiC);
    EXPECT_TRUE(tabBar->numberLab->isHidden());
    view_testing::saveShot(QStringLiteral("tab_root"));

    CustomerServiceClient &service = CustomerServiceClient::shared();
    EXPECT_TRUE(service.isInitialized());
    EXPECT_EQ(service.emojiEscapePattern(), QStringLiteral("\\[[^\\[\\]]{1,3}\\]"));
    EXPECT_FALSE(service.emojiDictionary().isEmpty());
    EXPECT_TRUE(service.hasChatManagerDelegate(app));
    PushClient &push = PushClient::shared();
    EXPECT_EQ(push.notificationTypes(), 7);
    EXPECT_EQ(push.setup().appKey, QStringLiteral("e47c2a90f3d8b15e6a0c94d2"));
    EXPECT_EQ(push.setup().channel, QStringLiteral("App Store"));
    EXPECT_TRUE(push.setup().production);
    SharingClient &sharing = SharingClient::shared();
    EXPECT_EQ(sharing.appKey(), QStringLiteral("27b0f5e13a4c9"));
    EXPECT_EQ(sharing.activePlatforms(), (QList<int>{997, 18, 19}));
    EXPECT_TRUE(sharing.isWeChatConnected());
    EXPECT_EQ(sharing.weChatConfiguration().appId, QStringLiteral("wx5a07e3d9f2c1840b"));

    EXPECT_EQ(appState->grouptype.get(), QStringLiteral("1"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[^+]+\\+.+\\+[0-9A-F-]{36}$")).match(appState->UUID.get()).hasMatch())
        << qPrintable(appState->UUID.get());
    EXPECT_FALSE(appState->WANIPAdress.get().isEmpty());
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("lastVersion")), QStringLiteral("1.25"));
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("firstChatRoom")));

    // Start-up itself asks neither the configuration nor the version: only
    // the home screen does, once when it loads and, its earning rate still
    // reading "0", the configuration again when it appears.
    ASSERT_TRUE(testing_support::waitUntil([] {
        return app_testing::server().requests(QStringLiteral("/api/user/getconfig")).size() >= 2 &&
               !app_testing::server().requests(QStringLiteral("/api/user/GetAppVersion")).isEmpty();
    }));
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_EQ(app_testing::server().requests(QStringLiteral("/api/user/getconfig")).size(), 2);
    EXPECT_EQ(app_testing::server().requests(QStringLiteral("/api/user/GetAppVersion")).size(), 1);
}

// Nothing reaches the disk before the first frame: the launch flags are read
// at once and written once it has shown.
// The app's loop is chosen before its application object is made.
TEST(Startup, PreparingTheLaunchChoosesQtsOwnEventLoop)
{
    const QByteArray kept = qgetenv("QT_NO_GLIB");
    qunsetenv("QT_NO_GLIB");
    AppDelegate::prepareLaunch();
    EXPECT_EQ(qgetenv("QT_NO_GLIB"), "1");
    qputenv("QT_NO_GLIB", kept);
}

TEST(Startup, TheLaunchFlagsReachTheDiskOnceTheFirstFrameHasShown)
{
    app_testing::launchApp();
    testing_support::clearStoredState();
    UserManager::resetForTesting();
    const QString file = AppDataFolder::file(QStringLiteral("userdefaults.dat"));
    QSignalSpy finished(AppDelegate::shared(), &AppDelegate::launchFinished);
    AppDelegate::shared()->didFinishLaunchingWithOptions();
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("everLaunched")));
    EXPECT_FALSE(QFile::exists(file)) << "written before the first frame";

    ASSERT_TRUE(finished.wait(15000));
    EXPECT_TRUE(QFile::exists(file));
    UserDefaults::standard().reload();
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("everLaunched")));
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("firstLaunch")));
    ASSERT_TRUE(testing_support::waitUntilAnswered());
}

// The first frame waits for no request (nor the host list deciphered for it)
// and no full-screen guide picture: they follow it.
TEST(Startup, TheHomeScreensRequestsAndItsGuidePictureFollowTheFirstFrame)
{
    forgetEveryLaunch();
    QSignalSpy finished(AppDelegate::shared(), &AppDelegate::launchFinished);
    AppDelegate::shared()->didFinishLaunchingWithOptions();
    auto *hall = qobject_cast<HallViewController *>(
        AppDelegate::shared()->customTabBar()->viewControllers().value(0)->viewControllers().value(0));
    ASSERT_TRUE(hall);
    ASSERT_TRUE(hall->backTiShiImg);
    QPointer<ImageView> guide = hall->backTiShiImg;
    EXPECT_TRUE(guide->image().isNull()) << "the guide's picture was loaded before the first frame";
    EXPECT_TRUE(AppState::shared()->IP.get().isEmpty()) << "a request was made before the first frame";

    ASSERT_TRUE(finished.wait(15000));
    EXPECT_TRUE(app_testing::server().waitForRequests(QStringLiteral("/api/user/GetAppVersion"), 1));
    EXPECT_FALSE(AppState::shared()->IP.get().isEmpty());
    ASSERT_TRUE(guide);
    EXPECT_TRUE(Images::nameOf(guide->image()).startsWith(QStringLiteral("img_sy_kfts")));
    ASSERT_TRUE(testing_support::waitUntilAnswered());
}

TEST(Startup, TheFirstUseGuideShowsOnTheFirstStartAndNotOnTheNext)
{
    firstLaunch();
    const auto hall = [] {
        return qobject_cast<HallViewController *>(
            AppDelegate::shared()->customTabBar()->viewControllers().value(0)->viewControllers().value(0));
    };
    ASSERT_TRUE(hall());
    ASSERT_TRUE(hall()->backTiShiImg) << "the launch flags are set before the hall reads them";
    EXPECT_EQ(hall()->backTiShiImg->superview(), Window::key());
    QPointer<ImageView> guide = hall()->backTiShiImg;
    view_testing::tapAt(QPointF(180, 400));
    ASSERT_TRUE(testing_support::waitUntil([&] { return guide.isNull(); }));

    QSignalSpy finished(AppDelegate::shared(), &AppDelegate::launchFinished);
    AppDelegate::shared()->didFinishLaunchingWithOptions();
    ASSERT_TRUE(finished.wait(15000));
    ASSERT_TRUE(hall());
    EXPECT_FALSE(hall()->backTiShiImg);
}

TEST(Startup, HomeScreenForgetsARegistrationWelcomeThatWasNeverShown)
{
    UserDefaults &defaults = UserDefaults::standard();
    for (const char *stored : {"注册", "其他"}) {
        defaults.setString(QStringLiteral("注"), QString::fromUtf8(stored));
        HallViewController home;
        home.view();
        EXPECT_EQ(defaults.contains(QStringLiteral("注")), QString::fromUtf8(stored) != QStringLiteral("注册")) << stored;
    }
    defaults.removeObject(QStringLiteral("注"));
}

// With a session bus that never answers, the first frame waits for no
// keychain call, and the member's record is not taken for signed out while
// its secrets are unread: the archive still names them. The service client
// reads its kept log-in (at launch, as the service was used before) off the main
// thread: the launch finishes before that read gives up. In a process of its
// own, whose session bus is the hung one from the start.
TEST(StartupOnAHungBus, TheFirstFrameWaitsForNoKeychainCall)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            HungBus bus;
            app_testing::server();
            testing_support::clearStoredState();
            UserDefaults::standard().setData(
                QStringLiteral("usermanager"),
                KeyedArchive::archive({{QStringLiteral("memberid"), QStringLiteral("5")},
                                       {QStringLiteral("inKeychain"), QStringList{QStringLiteral("guid")}}}));
            QFile serviceStore(AppDataFolder::file(QStringLiteral("customer-service.sqlite")));
            serviceStore.open(QIODevice::WriteOnly);
            serviceStore.close();
            LogCapture log;
            QObject context;
            std::optional<QStringList> linesAtFirstFrame;
            Window::key()->afterFirstFrame(&context, [&] { linesAtFirstFrame = log.lines(); });
            const auto keptLoginRead = [&] {
                return log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("customerService.login"));
            };
            std::optional<bool> readAtLaunchEnd;
            QObject::connect(AppDelegate::shared(), &AppDelegate::launchFinished, &context,
                             [&] { readAtLaunchEnd = keptLoginRead(); });
            AppDelegate::shared()->didFinishLaunchingWithOptions();
            bool sound = bus.listening() && testing_support::waitUntil([&] { return linesAtFirstFrame.has_value(); });
            sound &= !linesAtFirstFrame->join(QLatin1Char('\n')).contains(QStringLiteral("keychain"));
            sound &= testing_support::waitUntil(keptLoginRead, 30000) && readAtLaunchEnd == false;
            const QStringList onMain = log.mainThreadLines();
            sound &= std::none_of(onMain.begin(), onMain.end(),
                                  [](const QString &line) { return line.startsWith(QLatin1String("keychain:")); });
            sound &= testing_support::waitUntil([] { return UserManager::sharedUser()->isRestored(); }, 30000);
            sound &= !Common::userIsLogin();
            const auto archived = KeyedArchive::unarchive(UserDefaults::standard().dataForKey(QStringLiteral("usermanager")));
            sound &= archived && archived->value(QStringLiteral("inKeychain")).toStringList() == QStringList{QStringLiteral("guid")};
            std::_Exit(sound ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The network's libraries come with its first use, after the first frame:
// the module that holds them is not mapped before it. In a process of its
// own: no earlier test has loaded the module.
TEST(StartupInAProcessOfItsOwn, TheNetworkModuleFollowsTheFirstFrame)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            app_testing::server();
            testing_support::clearStoredState();
            QObject context;
            std::optional<bool> mappedAtFirstFrame;
            Window::key()->afterFirstFrame(&context, [&] { mappedAtFirstFrame = networkModuleMapped(); });
            QSignalSpy finished(AppDelegate::shared(), &AppDelegate::launchFinished);
            AppDelegate::shared()->didFinishLaunchingWithOptions();
            bool sound = finished.wait(15000) && mappedAtFirstFrame == false;
            // Loaded by the launch's requests, and the maps were read right.
            sound &= networkModuleMapped();
            std::_Exit(sound ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
