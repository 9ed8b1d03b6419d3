// The app on an X display (Qt's xcb platform), as a member's opens: it starts
// without loading a GL driver, and what draws with GL once it is needed (a
// web page, a video) still shows on the display.
#include "Common/LCPanNavigationController.h"
#include "account/RegistProtocolVC.h"
#include "account/SignInPopUp.h"
#include "account/registerView.h"
#include "app/AppDelegate.h"
#include "app/CustomTabBarViewController.h"
#include "platform/media/MoviePlayerViewController.h"
#include "platform/views/Button.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "platform/web/WebView.h"
#include "tests/app/AppTestServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>

#include <functional>

using testing_support::waitUntil;

namespace {

// The window's pixels as the display holds them.
QImage onTheDisplay()
{
    QWidget *window = Window::key()->window();
    return QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage();
}

// The colour the display shows at `point` of `view`.
QColor shownAt(QWidget *view, const QPoint &point)
{
    return onTheDisplay().pixelColor(view->mapTo(view->window(), point));
}

// What does GL work, mapped into a process: a driver, the vendor library
// that loads it, the dispatch table and the compiler the driver runs on.
const QRegularExpression glDriver(QStringLiteral("/dri/|_mesa\\.so|libglapi|libLLVM"));

}  // namespace

TEST(OnTheDisplay, AMemberWhoOpensNoWebPageNeverLoadsAGlDriver)
{
    // A server of the started app's own: the app of this process asks for
    // the configuration too, at times of its own.
    FakeOperator server;
    ASSERT_TRUE(server.listen());
    server.useAsServer();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    app_testing::server();  // this process's app keeps its server
    QTemporaryDir home;
    for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        environment.insert(QString::fromLatin1(name), home.path());
    QProcess app;
    app.setProcessEnvironment(environment);
    app.start(QStringLiteral(TAVORAN_APP_EXECUTABLE), {});
    ASSERT_TRUE(app.waitForStarted());
    // The home screen asks for the configuration once the first frame has shown.
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("/api/user/getconfig"), 1, 30000));
    QFile maps(QStringLiteral("/proc/%1/maps").arg(app.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QString mapped = QString::fromLocal8Bit(maps.readAll());
    // Read right: the app is on the display.
    EXPECT_TRUE(mapped.contains(QStringLiteral("libQt6XcbQpa"))) << qPrintable(mapped);
    EXPECT_FALSE(mapped.contains(glDriver)) << qPrintable(glDriver.match(mapped).captured());
    app.kill();
    app.waitForFinished();
}

TEST(OnTheDisplay, TheAgreementPageDraws)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    app_testing::launchApp();
    // A band over a page of another colour: what shows is the page, not a background.
    const QColor band(255, 140, 0), page(30, 144, 255);
    app_testing::server().serveFile(
        QStringLiteral("/wap/xy.html"),
        QStringLiteral("<html><head><title>注册协议</title></head><body style=\"margin:0;background:%1\">"
                       "<div style=\"height:120px;background:%2\">条款</div></body></html>")
            .arg(page.name(), band.name())
            .toUtf8(),
        "text/html; charset=utf-8");
    CustomTabBarViewController *tabBar = AppDelegate::shared()->customTabBar();
    tabBar->tanchulogin();
    SignInPopUp *popUp = tabBar->signIn();
    ASSERT_TRUE(popUp);
    popUp->zhuceFromLogin();
    ASSERT_TRUE(view_testing::tap(popUp->regView->xieyiBut));
    RegistProtocolVC *agreement = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        agreement = qobject_cast<RegistProtocolVC *>(app_testing::rootNavigation()->viewControllers().last());
        return agreement && agreement->webView() && agreement->webView()->title() == QStringLiteral("注册协议");
    }, 30000));
    WebView *webView = agreement->webView();
    const QPoint inTheBand(webView->width() / 2, 60), inThePage = webView->rect().center();
    EXPECT_TRUE(waitUntil([&] { return shownAt(webView, inTheBand) == band && shownAt(webView, inThePage) == page; }, 30000))
        << qPrintable(shownAt(webView, inTheBand).name() + QLatin1Char(' ') + shownAt(webView, inThePage).name());
    onTheDisplay().save(view_testing::shotPath(QStringLiteral("agreement_on_the_display")));
    app_testing::rootNavigation()->popViewController(false);
}

TEST(OnTheDisplay, AClipPlays)
{
    app_testing::launchApp();
    const QString clip = QStringLiteral(TAVORAN_CLIP);
    ASSERT_TRUE(QFile::exists(clip));
    QPointer<MoviePlayerViewController> player = new MoviePlayerViewController(clip);
    app_testing::rootNavigation()->presentViewController(player, false);
    ASSERT_TRUE(waitUntil([&] { return player && player->loadState() != MoviePlayerViewController::LoadState::Loading; }));
    EXPECT_EQ(player->loadState(), MoviePlayerViewController::LoadState::Playable) << qPrintable(player->errorText());
    // The clip is a light ball on black for 20 s, long enough to be seen on
    // a busy machine: neither the white window nor an empty black picture
    // shows both.
    const auto light = [](QRgb pixel) { return qGray(pixel) > 200; };
    const auto dark = [](QRgb pixel) { return qGray(pixel) < 50; };
    const auto shareOf = [](const QImage &shot, const std::function<bool(QRgb)> &kind) {
        int counted = 0, all = 0;
        for (int y = 80; y < shot.height(); y += 4)  // below the 完成 button
            for (int x = 0; x < shot.width(); x += 4, ++all)
                counted += kind(shot.pixel(x, y));
        return double(counted) / all;
    };
    QImage shot;
    EXPECT_TRUE(waitUntil([&] {
        shot = onTheDisplay();
        return shareOf(shot, light) > 0.005 && shareOf(shot, dark) > 0.5;
    }, 30000)) << shareOf(shot, light) << " light, " << shareOf(shot, dark) << " dark";
    shot.save(view_testing::shotPath(QStringLiteral("clip_on_the_display")));
    app_testing::rootNavigation()->dismissViewController(false);
}
