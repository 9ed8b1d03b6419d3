/*
 * Runs the home screen's own check, which asks for configuration and version together under one
 * overlay, and looks at the prompt, the stored version, the statistics and the opened address that
 * come of it. Most tests go through check(), which scripts both replies, starts the check and
 * returns after the overlay has gone, so that the assertions see a finished check. Dropped and
 * hanging replies show what a failed request and a discarded home screen lead to. Version, link
 * and service switch are shared app state, which teardown clears before it builds the next root.
 */
#include "Common/AppState.h"
#include "app/AppDelegate.h"
#include "app/CustomTabBarViewController.h"
#include "lobby/HallViewController.h"
#include "platform/views/Application.h"
#include "platform/views/Label.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/app/AppTestServer.h"
#include "tests/support/TestSupport.h"
#include "ui/CTTextDisplayView.h"
#include "ui/CustomAlertView.h"
#include "ui/LoadVeil.h"

#include <gtest/gtest.h>

#include <QJsonObject>

namespace {

const QString homeConfigPath = QStringLiteral("/api/user/getconfig");
const QString homeVersionPath = QStringLiteral("/api/user/GetAppVersion");

class HomeVersionCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_testing::launchApp();
        app_testing::forgetNewerVersion();
        server.clear();
        Application::setURLOpener([this](const QUrl &url) { opened << url.toString(); });
    }
    void TearDown() override
    {
        app_testing::settle();
        // The overrides and the stored version go before the root is rebuilt, because the new home
        // screen runs this same check and would otherwise judge the version as the test's build.
        qunsetenv("TAVORAN_appVersion");
        qunsetenv("TAVORAN_bundleIdentifier");
        appState->netVersion = 0;
        appState->versionUrl = QString();
        appState->hxisenable = QString();
        // Has to precede the rebuild, so that the new home screen's requests find answers that
        // change nothing for the next test.
        app_testing::answerHomeScreenChecks();
        AppDelegate::shared()->goMainTabbarVC();
        app_testing::settle();
    }
    // The root screen of the first tab, looked up on each call because a rebuilt root brings a new
    // one.
    HallViewController *hall() const
    {
        return qobject_cast<HallViewController *>(
            AppDelegate::shared()->customTabBar()->viewControllers().value(0)->viewControllers().value(0));
    }
    // Runs the check against these replies until both have been handled.
    void check(const FakeReply &config, const FakeReply &version)
    {
        // Drops the replies and requests of an earlier check; the waits below ask for one request
        // and would otherwise end on an old one.
        server.clear();
        server.on("GET", homeConfigPath, config);
        server.on("GET", homeVersionPath, version);
        hall()->dispatchGroupCheckVersionAndAppInfo();
        ASSERT_TRUE(server.waitForRequests(homeVersionPath, 1));
        ASSERT_TRUE(server.waitForRequests(homeConfigPath, 1));
        // The overlay goes once both replies have been handled.
        ASSERT_TRUE(testing_support::waitUntil([] { return !veilShown(); }));
        ASSERT_TRUE(testing_support::waitUntilAnswered());
    }
    static bool veilShown()
    {
        // A veil counts only while its alpha is above 0, so one that has faded out but is still in
        // the view tree is taken as gone.
        return !view_testing::findViews([](View *view) { return qobject_cast<LoadVeil *>(view) && view->alpha() > 0; }).isEmpty();
    }

    AppState *appState = AppState::shared();
    FakeOperator &server = app_testing::server();
    QStringList opened;
};

// A valid version reply. The automatic argument picks the prompt: 1 leads to the install alert and
// "0" to the download card. Both values are JSON values so that a row can send a number or a
// string.
FakeReply offeredVersion(const QJsonValue &offered, const QJsonValue &automatic, const QString &url = QStringLiteral("https://d/x.plist"))
{
    return FakeReply::json(QJsonObject{{"flag", 1}, {"ios_version", offered}, {"ios_auto_isenable", automatic}, {"ios_url", url}});
}

}  // namespace

TEST_F(HomeVersionCheck, DecisionsByTheOfferedVersion)
{
    const FakeReply config = FakeReply::json(QJsonObject{{"flag", 1}, {"hxisenable", 1}});
    // 1.2.5 is read as 1.25, so an offer of 1.25 brings nothing. 1.3 brings the install alert and
    // is stored, while the same 1.3 with "0" brings the download card and leaves netVersion at 0.
    // Rows six and seven refuse or drop the configuration to show that the version is judged
    // without it. In the last row flag 0 voids the 9.
    const struct {
        const char *appVersion;
        FakeReply config;
        FakeReply reply;
        float netVersion;
        bool installAlert;
        bool downloadCard;
    } cases[] = {
        {"1.2.5", config, offeredVersion(1.25, 1), 0, false, false},
        {"1.2.5", config, offeredVersion(1.3, 1), 1.3f, true, false},
        {"1.2.5", config, offeredVersion(1.3, "0"), 0, false, true},
        // Read by the a.bc rule, as the tab root's gate reads it: 1.2.3 is 1.23.
        {"1.2.3", config, offeredVersion(1.23, 1), 0, false, false},
        {"1.2.3", config, offeredVersion(1.24, 1), 1.24f, true, false},
        {"1.2.5", FakeReply::json(QJsonObject{{"flag", 0}}), offeredVersion(1.3, 1), 1.3f, true, false},
        {"1.2.5", FakeReply::drop(), offeredVersion(2, 1), 2.0f, true, false},
        {"1.2.5", config, FakeReply::json(QJsonObject{{"flag", 0}, {"ios_version", 9}}), 0, false, false},
    };
    CustomAlertView *alert = CustomAlertView::sharedAlert();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.appVersion) + " " + c.reply.body.toStdString());
        qputenv("TAVORAN_appVersion", c.appVersion);
        // Cleared for each row: the third expects 0 and would otherwise find the 1.3 stored by the
        // second.
        appState->netVersion = 0;
        check(c.config, c.reply);
        EXPECT_FLOAT_EQ(appState->netVersion, c.netVersion);
        EXPECT_EQ(view_testing::findLabel(QStringLiteral("检测到有新版本")) != nullptr, c.installAlert);
        EXPECT_EQ(alert->urlDown() != nullptr, c.downloadCard);
        // The prompt of this row has to be gone before the next one looks, since a row without an
        // install alert may follow one with it.
        app_testing::settle();
    }
}

TEST_F(HomeVersionCheck, OnlyItsOneSiblingBuildOpensTheFixedUpdatePage)
{
    const FakeReply config = FakeReply::json(QJsonObject{{"flag", 1}, {"hxisenable", 1}});
    // The roles are the reverse of those on a return to the foreground: here com.pellam.drue243
    // alone gets the fixed page, and the three that get it there take the offered link.
    const struct {
        const char *build;
        bool fixedPage;
    } builds[] = {{"com.pellam.drue243", true},
                  {"com.qvm.Brindlet", false},
                  {"com.pellam.drue271", false},
                  {"com.qvm.ZELK", false}};
    for (const auto &b : builds) {
        SCOPED_TRACE(b.build);
        qputenv("TAVORAN_bundleIdentifier", b.build);
        appState->netVersion = 0;
        // The marker survives only if the offered link was not stored, which tells the fixed page
        // from the install path.
        appState->versionUrl = QStringLiteral("kept");
        check(config, offeredVersion(9, 1));
        const QString address = app_testing::addressOpenedByTheVersionAlert();
        ASSERT_FALSE(address.isEmpty());
        EXPECT_EQ(address.endsWith(QStringLiteral("/zelk/gengxin.html")), b.fixedPage) << qPrintable(address);
        EXPECT_EQ(appState->versionUrl.get() == QStringLiteral("kept"), b.fixedPage);
        app_testing::settle();
    }
}

TEST_F(HomeVersionCheck, ConfigurationFillsTheStatistics)
{
    // The rate is a fraction shown as a percentage without decimals: 0.125 is 12.5 percent and
    // appears as 12. The version reply has flag 0, so that no prompt comes up beside the
    // statistics.
    check(FakeReply::json(QJsonObject{{"flag", 1}, {"reg_num", 1234}, {"earn_rate", 0.125}, {"earn_total", 98765.0}, {"hxisenable", 0}}),
          FakeReply::json(QJsonObject{{"flag", 0}}));
    EXPECT_EQ(hall()->peopleLab->text(), QStringLiteral("1234人"));
    EXPECT_EQ(hall()->earningRate->text(), QStringLiteral("12"));
    EXPECT_EQ(hall()->moneyLab->text(), QStringLiteral("98765元宝"));
    EXPECT_EQ(appState->hxisenable.get(), QStringLiteral("0"));
}

TEST_F(HomeVersionCheck, OnlyWebAddressesAreOpened)
{
    check(FakeReply::json(QJsonObject{{"flag", 0}}), offeredVersion(3, "0", QStringLiteral("file:///etc/passwd")));
    // The card is shown for a file address as well; the address is turned down only when it is
    // about to be opened.
    ASSERT_TRUE(CustomAlertView::sharedAlert()->urlDown());
    CustomAlertView::sharedAlert()->downgengxin();
    // The card's block has run once the card has gone.
    ASSERT_TRUE(testing_support::waitUntil([] { return !CustomAlertView::sharedAlert()->urlDown(); }));
    EXPECT_TRUE(opened.isEmpty());

    // The counterpart with a web address is opened, which shows that the empty list above was a
    // refusal and not a recorder that misses calls.
    check(FakeReply::json(QJsonObject{{"flag", 0}}), offeredVersion(3, 1, QStringLiteral("https://d.example/Tavoran.plist")));
    CustomAlertView::sharedAlert()->DetermineTishi();
    ASSERT_TRUE(testing_support::waitUntil([this] { return !opened.isEmpty(); }));
    EXPECT_TRUE(opened.first().startsWith(QStringLiteral("https://d.example/Tavoran02.plist?"))) << qPrintable(opened.first());
}

TEST_F(HomeVersionCheck, FailedVersionRequestReconnectsToAServerPickedAfresh)
{
    CustomTabBarViewController *before = AppDelegate::shared()->customTabBar();
    check(FakeReply::json(QJsonObject{{"flag", 1}}), FakeReply::drop());
    // The reconnect prompt is the recharge alert's form: its text is rich text.
    ASSERT_FALSE(view_testing::findViews([](View *view) {
                     auto *text = qobject_cast<CTTextDisplayView *>(view);
                     return text && text->text() == QStringLiteral("服务器连接失败，请重新连接");
                 }).isEmpty());
    // The failure alone changes nothing; the root is replaced only after the prompt has been
    // confirmed.
    EXPECT_EQ(AppDelegate::shared()->customTabBar(), before);
    // Scripted before the confirmation, or the new home screen would meet the dropped version
    // reply again.
    app_testing::answerHomeScreenChecks();
    // The request of the failed check may still be in the record, so the new screen's request is
    // recognised as one more than this count.
    const int asked = int(server.requests(homeVersionPath).size());
    CustomAlertView::sharedAlert()->DetermineTishi();
    ASSERT_TRUE(testing_support::waitUntil([&] { return AppDelegate::shared()->customTabBar() != before; }));
    // The new home screen asked again, on a server picked from the list.
    ASSERT_TRUE(server.waitForRequests(homeVersionPath, asked + 1));
    EXPECT_FALSE(appState->IP.get().isEmpty());
}

TEST_F(HomeVersionCheck, OverlayGoesWithAHomeScreenThrownAwayMidCheck)
{
    // Neither reply ever arrives, so the overlay cannot go by the check being finished; only the
    // end of the home screen that started it is left to remove it.
    server.on("GET", homeConfigPath, FakeReply::hang());
    server.on("GET", homeVersionPath, FakeReply::hang());
    hall()->dispatchGroupCheckVersionAndAppInfo();
    ASSERT_TRUE(server.waitForRequests(homeVersionPath, 1));
    EXPECT_TRUE(veilShown());
    app_testing::rebuildRoot();
    EXPECT_TRUE(testing_support::waitUntil([] { return !veilShown(); }));
}
