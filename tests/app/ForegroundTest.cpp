/*
 * Returns the app delegate to the foreground against scripted configuration and version replies
 * and checks whether a newer version is noted, whether the root is rebuilt, which prompt appears
 * and which address it opens. The fixture records addresses instead of opening them and fixes the
 * random source, so a link can be compared as text. The tests turn on netVersion: while it is 0 a
 * return asks for the version, and once a newer one is stored only the configuration is requested.
 * As it lives in the shared app state, the fixture clears it after each test.
 */
#include "Common/AppState.h"
#include "Common/UserManager.h"
#include "app/AppDelegate.h"
#include "app/CustomTabBarViewController.h"
#include "platform/core/Clock.h"
#include "platform/views/Application.h"
#include "platform/views/ApplicationLifecycle.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/app/AppTestServer.h"
#include "tests/support/PostedNotifications.h"
#include "tests/support/TestSupport.h"
#include "ui/CustomAlertView.h"

#include <gtest/gtest.h>

#include <QJsonObject>

namespace {

const QString versionPath = QStringLiteral("/api/user/GetAppVersion");
const QString configPath = QStringLiteral("/api/user/getconfig");
const QString versionText = QStringLiteral("检测到有新版本");

class Foreground : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_testing::launchApp();
        app_testing::forgetNewerVersion();
        // Also forgets the requests recorded so far, which would otherwise satisfy a test's wait
        // for its first request.
        server.clear();
        // A return asks for the configuration as well, so a good answer is ready here; tests that
        // look at its effect script their own.
        server.on("GET", configPath, FakeReply::json(QJsonObject{{"flag", 1}, {"hxisenable", 1}}));
        Application::setURLOpener([this](const QUrl &url) { opened << url.toString(); });
        // Makes the query of the install link predictable: with 42 the test below expects it to be
        // 10000042.
        Random::setSource([] { return quint32(42); });
    }
    void TearDown() override
    {
        // The replies still on their way meet this test's script.
        app_testing::settle();
        Random::setSource({});
        qunsetenv("TAVORAN_bundleIdentifier");
        appState->netVersion = 0;
        appState->versionUrl = QString();
        appState->hxisenable = QString();
    }

    // Returns to the foreground and waits for the version reply to be handled.
    void returnToForeground(const QJsonObject &versionReply)
    {
        server.on("GET", versionPath, FakeReply::json(versionReply));
        app->applicationWillEnterForeground();
        // Counts requests since the last clear. A second return within one test needs
        // server.clear() first, or this wait would end on the earlier request.
        ASSERT_TRUE(server.waitForRequests(versionPath, 1));
        ASSERT_TRUE(testing_support::waitUntilAnswered());
    }

    AppDelegate *app = AppDelegate::shared();

    AppState *appState = AppState::shared();
    FakeOperator &server = app_testing::server();
    QStringList opened;
};

}  // namespace

TEST_F(Foreground, RepliesThatOfferNothingNewChangeNothing)
{
    // Each reply fails to offer an update in its own way: flag 0 voids the 9.0, 1.25 and "1.2" are
    // not newer than the running build, the fourth has no version and the last has no flag.
    const QJsonObject replies[] = {
        {{"flag", 0}, {"ios_version", 9.0}, {"ios_url", "u.plist"}},
        {{"flag", 1}, {"ios_version", 1.25}, {"ios_url", "u.plist"}},
        {{"flag", 1}, {"ios_version", "1.2"}, {"ios_url", "u.plist"}},
        {{"flag", "1"}},
        {{"msg", "no flag"}},
    };
    for (const QJsonObject &reply : replies) {
        server.clear();
        // The same pointer afterwards means that the root was not rebuilt.
        CustomTabBarViewController *before = app->customTabBar();
        returnToForeground(reply);
        EXPECT_EQ(appState->netVersion, 0.0f);
        EXPECT_EQ(app->customTabBar(), before);
        EXPECT_FALSE(view_testing::findLabel(versionText));
    }
}

TEST_F(Foreground, NewerVersionRebuildsTheRootAndPromptsForTheNextVariant)
{
    CustomTabBarViewController *before = app->customTabBar();
    // A newer version with ios_auto_isenable 1 takes the install path, which stores the version
    // and the link, rebuilds the root and prompts. The version comes as text here and is still
    // read as 1.3.
    returnToForeground({{"flag", 1}, {"ios_version", "1.3"}, {"ios_auto_isenable", 1},
                        {"ios_url", "https://d.example/app/Tavoran.plist"}});
    EXPECT_FLOAT_EQ(appState->netVersion, 1.3f);
    // The offered Tavoran.plist has become Tavoran02.plist, and the query holds the fixed random
    // number.
    EXPECT_EQ(appState->versionUrl.get(), QStringLiteral("https://d.example/app/Tavoran02.plist?10000042"));
    EXPECT_TRUE(testing_support::waitUntil([&] { return app->customTabBar() != before; }));
    ASSERT_TRUE(testing_support::waitUntil([&] { return view_testing::findLabel(versionText) != nullptr; }));
    CustomAlertView::sharedAlert()->DetermineTishi();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList{appState->versionUrl.get()});

    // Once a newer version is known only the configuration is asked again.
    server.clear();
    // Answers 0 where the fixture's script answers 1, so the "0" expected at the end can only come
    // from this second reply.
    server.on("GET", configPath, FakeReply::json(QJsonObject{{"flag", 1}, {"hxisenable", 0}}));
    app->applicationWillEnterForeground();
    ASSERT_TRUE(server.waitForRequests(configPath, 1));
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_TRUE(server.requests(versionPath).isEmpty());
    EXPECT_EQ(appState->hxisenable.get(), QStringLiteral("0"));
}

TEST_F(Foreground, DownloadPromptLeavesTheGateOpenAndAsksAgainNextTime)
{
    // The "0" in ios_auto_isenable selects the download card instead of the install alert,
    // although 2.0 is newer.
    const QJsonObject reply{{"flag", 1}, {"ios_version", 2.0}, {"ios_auto_isenable", "0"}, {"ios_url", "https://d/x.plist"}};
    CustomTabBarViewController *before = app->customTabBar();
    returnToForeground(reply);
    // Still 0, so the next return asks for the version again and the card can come back; the
    // install path would have stored 2.0 and stopped the question.
    EXPECT_EQ(appState->netVersion, 0.0f);
    EXPECT_EQ(app->customTabBar(), before);
    CustomAlertView::sharedAlert()->downgengxin();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://d/x.plist")});

    server.clear();
    returnToForeground(reply);
    CustomAlertView::sharedAlert()->downgengxin();
    // The recorder is not emptied between the rounds, so two entries mean that the card of the
    // second round opened its address too.
    ASSERT_TRUE(testing_support::waitUntil([&] { return opened.size() == 2; }));
}

TEST_F(Foreground, SiblingBuildOpensTheFixedUpdatePageWithoutRebuilding)
{
    qputenv("TAVORAN_bundleIdentifier", "com.qvm.ZELK");
    // A marker: the install path would overwrite it with the offered link, so finding it unchanged
    // shows that the path was not taken.
    appState->versionUrl = QStringLiteral("kept");
    CustomTabBarViewController *before = app->customTabBar();
    // The reply carries no ios_auto_isenable, and the install alert still comes up with 1.5
    // stored.
    returnToForeground({{"flag", 1}, {"ios_version", 1.5}, {"ios_url", "https://d/x.plist"}});
    EXPECT_FLOAT_EQ(appState->netVersion, 1.5f);
    EXPECT_EQ(appState->versionUrl.get(), QStringLiteral("kept"));
    EXPECT_EQ(app->customTabBar(), before);
    ASSERT_TRUE(testing_support::waitUntil([&] { return view_testing::findLabel(versionText) != nullptr; }));
    CustomAlertView::sharedAlert()->DetermineTishi();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !opened.isEmpty(); }));
    // Only the scheme and the end of the path are fixed here; the host in between is left open.
    EXPECT_TRUE(opened.first().startsWith(QStringLiteral("http://"))) << qPrintable(opened.first());
    EXPECT_TRUE(opened.first().endsWith(QStringLiteral("/zelk/gengxin.html"))) << qPrintable(opened.first());
}

TEST_F(Foreground, OnlyTheThreeSiblingBuildsOpenTheFixedUpdatePage)
{
    // The last build is the counter-example. It takes the install path, so its link replaces the
    // marker and its root is rebuilt, while the three before it keep both.
    const struct {
        const char *build;
        bool fixedPage;
    } builds[] = {{"com.qvm.Brindlet", true},
                  {"com.pellam.drue271", true},
                  {"com.qvm.ZELK", true},
                  {"com.pellam.drue243", false}};
    for (const auto &b : builds) {
        SCOPED_TRACE(b.build);
        qputenv("TAVORAN_bundleIdentifier", b.build);
        // The version stored for the build before would keep the version request from being sent,
        // and the wait for it would fail.
        appState->netVersion = 0;
        appState->versionUrl = QStringLiteral("kept");
        server.clear();
        CustomTabBarViewController *before = app->customTabBar();
        returnToForeground({{"flag", 1}, {"ios_version", 1.5}, {"ios_url", "https://d/x.plist"}});
        const QString address = app_testing::addressOpenedByTheVersionAlert();
        ASSERT_FALSE(address.isEmpty());
        EXPECT_EQ(address.endsWith(QStringLiteral("/zelk/gengxin.html")), b.fixedPage) << qPrintable(address);
        EXPECT_EQ(appState->versionUrl.get() == QStringLiteral("kept"), b.fixedPage);
        EXPECT_EQ(app->customTabBar() == before, b.fixedPage) << "only the install path rebuilds the root";
        app_testing::settle();
    }
}

TEST_F(Foreground, ConfigurationTakesTheServiceSwitchOnlyFromAValidReply)
{
    // The setting is not reset between rows, so their order matters. The third reply is valid but
    // lacks the key and empties the "0" left by the second; the fourth has flag 0, so its 1 is not
    // taken and the setting stays empty. The last shows that a JSON true is stored as "1".
    const struct {
        QJsonObject reply;
        const char *hxisenable;
    } cases[] = {
        {{{"flag", 1}, {"hxisenable", 1}}, "1"},
        {{{"flag", "1"}, {"hxisenable", "0"}}, "0"},
        {{{"flag", 1}}, ""},
        {{{"flag", 0}, {"hxisenable", 1}}, ""},
        {{{"flag", 1}, {"hxisenable", true}}, "1"},
    };
    for (const auto &c : cases) {
        server.clear();
        server.on("GET", configPath, FakeReply::json(c.reply));
        app->requestAppInfo();
        ASSERT_TRUE(server.waitForRequests(configPath, 1));
        ASSERT_TRUE(testing_support::waitUntilAnswered());
        EXPECT_EQ(appState->hxisenable.get(), QString::fromLatin1(c.hxisenable));
    }
}

TEST_F(Foreground, ConfigurationAndVersionRequestsTakeTheRequestTimeOutAndNoHeaders)
{
    // With a token present, the empty headers below show that it is not sent with these requests;
    // without one they would show nothing.
    UserManager::sharedUser()->setSessionToken(QStringLiteral("st"));
    EXPECT_EQ(AppDelegate::getAHTTPSessionManager().timeoutMs, 20000);
    qputenv("TAVORAN_requestTimeoutMs", "300");
    // The override is read when the options are made, so the variable can be removed again before
    // the result is checked.
    const HttpRequestOptions options = AppDelegate::getAHTTPSessionManager();
    qunsetenv("TAVORAN_requestTimeoutMs");
    UserManager::sharedUser()->setSessionToken({});
    EXPECT_EQ(options.timeoutMs, 300);
    EXPECT_TRUE(options.headers.isEmpty());
}

TEST_F(Foreground, MinimisingTheWindowGoesToTheBackgroundAndBack)
{
    QWidget window;
    ApplicationLifecycle lifecycle(&window, app);
    // Listens before the window changes state, since a notification posted earlier would be
    // missed.
    PostedNotifications notifications(
        {"UIApplicationDidEnterBackgroundNotification", "UIApplicationWillEnterForegroundNotification"});
    const QStringList &posted = notifications.posted;
    // Version 1.0 is not newer than the running build, so the return causes the two requests but
    // no prompt and no new root.
    server.on("GET", versionPath, FakeReply::json(QJsonObject{{"flag", 1}, {"ios_version", 1.0}}));

    window.setWindowState(Qt::WindowMinimized);
    lifecycle.enterBackground();
    // Minimising the window and the explicit call together amount to one step into the background,
    // so one notification is expected, not two.
    EXPECT_EQ(posted, QStringList{"UIApplicationDidEnterBackgroundNotification"});
    EXPECT_TRUE(server.requests().isEmpty());

    window.setWindowState(Qt::WindowNoState);
    // Checked without waiting: the notification has to be posted while the window state is being
    // set. Only the requests need the event loop.
    EXPECT_EQ(posted.size(), 2);
    EXPECT_EQ(posted.last(), QStringLiteral("UIApplicationWillEnterForegroundNotification"));
    EXPECT_TRUE(server.waitForRequests(configPath, 1));
    EXPECT_TRUE(server.waitForRequests(versionPath, 1));
}
