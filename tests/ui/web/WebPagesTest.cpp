/*
 * Runs two web page screens against a local server: one that covers its loads with a progress HUD
 * and shows script alerts, and one for adverts with its own title strip and back button. A test
 * serves a page, pushes the screen on a navigation controller and waits for the result, as loading
 * is asynchronous. Screen size and instant animation are global settings, so they are put back
 * after each test.
 */
#include "ui/web/ADWebViewController.h"
#include "ui/web/WebZELKVC.h"

#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ProgressHud.h"
#include "platform/views/Screen.h"
#include "platform/views/SystemAlert.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "platform/web/WebView.h"
#include "platform/web/testing/WebTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

class WebPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so without a server no test
        // sits through its timeouts.
        ASSERT_TRUE(server.listen());
        Animation::setInstant(true);
        navigation = view_testing::showNavigationRoot();
    }
    void TearDown() override
    {
        Window::key()->setRootViewController(new ViewController);
        // Alerts are searched for separately, since one left over from this test could be found by
        // the next test's search.
        for (View *alert : view_testing::findViews([](View *v) { return qobject_cast<SystemAlert *>(v); }))
            alert->deleteLater();
        Screen::setTall(false);
        Animation::setInstant(false);
    }
    QString pageUrl(const QString &path) const
    {
        // Nothing is put between the port and the path, so `path` has to begin with a slash.
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.imagePort()).arg(path);
    }
    void serve(const QString &path, const QString &html)
    {
        // The charset is stated so that the Chinese titles and texts, sent as UTF-8, are read as
        // such.
        server.serveFile(path, html.toUtf8(), "text/html; charset=utf-8");
    }
    // A web page screen for `path`, pushed and shown.
    WebZELKVC *showWebPage(const QString &path)
    {
        auto *page = new WebZELKVC;
        page->setUrl(pageUrl(path));
        navigation->pushViewController(page, false);
        return page;
    }
    // Looks at direct subviews only and returns every HUD there, so a second one stacked on the
    // first is noticed.
    static QList<ProgressHud *> hudsOn(View *view)
    {
        QList<ProgressHud *> huds;
        for (View *subview : view->subviews())
            if (auto *hud = qobject_cast<ProgressHud *>(subview))
                huds << hud;
        return huds;
    }

    // The invisible button over the strip's back picture.
    static Button *backButton(ADWebViewController *advert)
    {
        for (View *subview : advert->view()->subviews())
            if (auto *button = qobject_cast<Button *>(subview))
                return button;
        return nullptr;
    }

    FakeOperator server;
    NavigationController *navigation = nullptr;
};

TEST_F(WebPagesTest, TheWebPageCoversEachLoadWithOneHud)
{
    serve(QStringLiteral("/page.html"), QStringLiteral("<title>Page</title><p>内容</p>"));
    WebZELKVC *page = showWebPage(QStringLiteral("/page.html"));
    // Leaves 10 points free at the top and the bottom of a 667-point screen: 10 + 647 + 10.
    EXPECT_EQ(page->myWebView()->frame(), QRectF(0, 10, 375, 647));
    // The HUD may not exist yet on the first checks, hence the null test before its label is read.
    ASSERT_TRUE(waitUntil([page] { return page->hud() && page->hud()->labelText() == QStringLiteral("加载完成"); },
                          15000));
    EXPECT_FALSE(page->hud()->isShowing());
    ProgressHud *first = page->hud();

    page->myWebView()->refresh();
    // Waits for the loading text first. The finished text of the first load is still on the label,
    // so waiting for that alone could succeed before the reload had begun.
    ASSERT_TRUE(waitUntil([page] { return page->hud()->labelText() == QStringLiteral("正在加载"); }, 15000));
    EXPECT_TRUE(page->hud()->isShowing());
    ASSERT_TRUE(waitUntil([page] { return page->hud()->labelText() == QStringLiteral("加载完成"); }, 15000));
    // The second load reuses the same HUD object, and the view holds no other.
    EXPECT_EQ(page->hud(), first);
    EXPECT_EQ(hudsOn(page->view()), QList<ProgressHud *>{first});
    EXPECT_FALSE(first->isShowing());
}

TEST_F(WebPagesTest, AFailedLoadShowsLoadFailed)
{
    // The server drops the connection without an answer, so the load fails as it would on a broken
    // network, not with an error page.
    server.on("GET", QStringLiteral("/broken.html"), FakeReply::drop());
    WebZELKVC *page = showWebPage(QStringLiteral("/broken.html"));
    ASSERT_TRUE(waitUntil([page] { return page->hud() && page->hud()->labelText() == QStringLiteral("加载失败"); },
                          15000));
    EXPECT_FALSE(page->hud()->isShowing());
}

TEST_F(WebPagesTest, AScriptAlertShowsASystemAlertWithOneButton)
{
    serve(QStringLiteral("/alert.html"), QStringLiteral("<title>Alert</title><script>alert('充值成功')</script>"));
    showWebPage(QStringLiteral("/alert.html"));
    SystemAlert *alert = nullptr;
    ASSERT_TRUE(waitUntil([&alert] {
        const QList<View *> alerts = view_testing::findViews([](View *v) { return qobject_cast<SystemAlert *>(v); });
        // The search runs again on each check, and the pointer stays null until an alert is there.
        // The last one found is used.
        alert = alerts.isEmpty() ? nullptr : static_cast<SystemAlert *>(alerts.last());
        return alert != nullptr;
    }, 15000));
    EXPECT_EQ(alert->title(), QStringLiteral("温馨提示"));
    EXPECT_EQ(alert->message(), QStringLiteral("充值成功"));
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->buttons().first()->title(), QStringLiteral("确定"));
}

TEST_F(WebPagesTest, TheAdvertPageShowsTheTitleOfEachFinishedLoad)
{
    serve(QStringLiteral("/ad.html"),
          QStringLiteral("<html><head><title>新用户首充送彩金</title></head>"
                         "<body style='background:#fde8c8;font-size:32px'><h1>首充礼包</h1><p>充值即送 18 元宝</p>"
                         "</body></html>"));
    auto *advert = new ADWebViewController(pageUrl(QStringLiteral("/ad.html")));
    navigation->pushViewController(advert, false);
    // Centred on a width of 375: 57.5 + 260 + 57.5. The page below starts at 64 and fills the
    // rest, 64 + 603 = 667.
    EXPECT_EQ(advert->titleLab()->frame(), QRectF(57.5, 30, 260, 24));
    EXPECT_EQ(advert->webView()->frame(), QRectF(0, 64, 375, 603));
    ASSERT_TRUE(waitUntil([advert] { return advert->titleLab()->text() == QStringLiteral("新用户首充送彩金"); }, 15000));
    // The title can arrive before anything is painted, so the test also waits for the page's
    // background colour at a point low on the screen.
    ASSERT_TRUE(waitUntil([] { return Window::key()->grab().toImage().pixelColor(10, 650) == QColor(0xfd, 0xe8, 0xc8); }))
        << "the page drawn";
    view_testing::saveShot(QStringLiteral("advert_page"));

    web_testing::evaluate(*advert->webView(), QStringLiteral("document.title = 'Later'"));
    // Makes sure the web view has taken the new title. Otherwise the label might look unchanged
    // only because the change had not arrived yet.
    ASSERT_TRUE(waitUntil([advert] { return advert->webView()->title() == QStringLiteral("Later"); }));
    EXPECT_EQ(advert->titleLab()->text(), QStringLiteral("新用户首充送彩金"));

    ASSERT_TRUE(view_testing::tap(backButton(advert)));
    EXPECT_TRUE(waitUntil([this] { return navigation->viewControllers().size() == 1; }));
}

TEST_F(WebPagesTest, TheAdvertPageOnTheTallScreenStartsThePageAt88)
{
    // Set before the screen is built, because the frames are worked out for the screen height: 88
    // + 724 = 812.
    Screen::setTall(true);
    auto *advert = new ADWebViewController(QStringLiteral("http://127.0.0.1:1/ad.html"));
    // Asking for the view builds it without pushing the screen. Only the frames matter, so the
    // load is not waited for.
    advert->view();
    EXPECT_EQ(advert->titleLab()->frame(), QRectF(57.5, 50, 260, 24));
    EXPECT_EQ(advert->webView()->frame(), QRectF(0, 88, 375, 724));
    delete advert;
}

TEST_F(WebPagesTest, AnAdvertOpensOnlyWebAddresses)
{
    serve(QStringLiteral("/ad.html"), QStringLiteral("<title>Ad</title>"));
    const QString webPage = pageUrl(QStringLiteral("/ad.html"));
    // A local file, a script, a bare word, another protocol and an empty string each leave the
    // screen without an address.
    for (const QString &link : {QStringLiteral("file:///etc/hosts"), QStringLiteral("javascript:alert(1)"),
                                QStringLiteral("x"), QStringLiteral("ftp://127.0.0.1/ad.html"), QString()}) {
        ADWebViewController advert(link);
        EXPECT_TRUE(advert.webUrl().isEmpty()) << link.toStdString();
    }
    EXPECT_EQ(ADWebViewController(webPage).webUrl(), QUrl(webPage));

    auto *advert = new ADWebViewController(QStringLiteral("file:///etc/hosts"));
    navigation->pushViewController(advert, false);
    // Once the page answers a script it shows what it was given.
    EXPECT_TRUE(waitUntil([advert] {
        return web_testing::evaluate(*advert->webView(), QStringLiteral("location.href")).toString() == QLatin1String("about:blank");
    }));
    // Depending on whether the blank page counts as loaded, the web view reports no address or an
    // "about" one; both mean the file was not opened.
    EXPECT_TRUE(advert->webView()->url().isEmpty() || advert->webView()->url().scheme() == QLatin1String("about"));
    // The rule also holds for navigations started later, from within the page, not just for the
    // link the screen was made with.
    EXPECT_EQ(advert->decidePolicyForNavigationAction(*advert->webView(), {QUrl(QStringLiteral("file:///etc/hosts"))}),
              WebNavigationPolicy::Cancel);
    EXPECT_EQ(advert->decidePolicyForNavigationAction(*advert->webView(), {QUrl(webPage)}), WebNavigationPolicy::Allow);
    // A screen whose link was refused can still be left by its back button.
    ASSERT_TRUE(view_testing::tap(backButton(advert)));
    EXPECT_TRUE(waitUntil([this] { return navigation->viewControllers().size() == 1; }));
}

}  // namespace
