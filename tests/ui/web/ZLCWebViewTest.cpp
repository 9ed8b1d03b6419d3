/*
 * Runs a ZLCWebView against pages served by a local fake operator and checks what it tells its
 * delegate, which addresses it hands to the system, and how its load bar moves. The fixture
 * records both outcomes as string lists: the delegate writes a log, and the opener installed on
 * Application fills another. Tests clear the log, start a step, wait until the log ends in a
 * finish or a failure, then compare the lists. Policy tests skip the engine's loading and call the
 * navigation decision directly with made-up addresses.
 */
#include "ui/web/ZLCWebView.h"

#include "platform/views/Animation.h"
#include "platform/views/Application.h"
#include "platform/views/Color.h"
#include "platform/views/ProgressView.h"
#include "platform/web/testing/WebTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

// Every step waits on the web engine's own processes (a load, a click's
// script, the back navigation); the first also waits for the engine to
// start. On a loaded machine that can take far past the usual 15 s.
constexpr int engineDeadlineMs = 60000;

// Logs what the wrapper tells its delegate.
class RecordingWrapperDelegate : public ZLCWebViewDelegate {
public:
    QStringList log;
    void zlcwebViewDidStartLoad(ZLCWebView &) override { log << QStringLiteral("start"); }
    // The false returned here does not hold a load back: the loads in these tests are still told
    // started and finished after this call.
    bool zlcwebViewShouldStartLoadWithURL(ZLCWebView &, const QUrl &url) override
    {
        log << QStringLiteral("should start ") + url.toString();
        return false;
    }
    void zlcwebViewDidFinishLoadingURL(ZLCWebView &, const QUrl &url) override
    {
        log << QStringLiteral("finish ") + url.path();
    }
    void zlcwebViewDidFailToLoadURL(ZLCWebView &, const QUrl &, const WebError &) override { log << QStringLiteral("fail"); }
    // Looks at the last entry alone, and an empty log counts as not ended. A "finish" left from an
    // earlier step would satisfy it at once, so the log has to be cleared before each new step is
    // started.
    bool ended() const
    {
        return !log.isEmpty() && (log.last().startsWith(QLatin1String("finish")) || log.last() == QLatin1String("fail"));
    }
};

class ZLCWebViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        wrapper.setDelegate(&delegate);
        // Both handlers are global and capture this fixture, so TearDown has to replace them with
        // empty ones before the fixture is destroyed.
        Application::setURLOpener([this](const QUrl &url) { opened << url.toString(); });
        Application::setCanOpenURL([this](const QUrl &url) { return installed.contains(url.scheme()); });
    }
    void TearDown() override
    {
        Application::setURLOpener({});
        Application::setCanOpenURL({});
        Animation::setInstant(false);
    }
    // The port is known once SetUp has made the server listen. The path must bring its own leading
    // slash, since it follows the port directly.
    QString pageUrl(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.imagePort()).arg(path);
    }
    void serve(const QString &path, const QString &html)
    {
        server.serveFile(path, html.toUtf8(), "text/html; charset=utf-8");
    }
    // /pay.html: the payment app's start link (id "pay") and a link to /popup.html in a new
    // window (id "popup").
    void servePaymentPage()
    {
        serve(QStringLiteral("/popup.html"), QStringLiteral("<title>Popup</title>"));
        serve(QStringLiteral("/pay.html"),
              QStringLiteral("<title>Pay</title><a id='pay' href='alipays://platformapi/startapp?appId=1'>pay</a>"
                             "<a id='popup' target='_blank' href='%1'>more</a>")
                  .arg(pageUrl(QStringLiteral("/popup.html"))));
    }
    // True means the load ended, and a failed load ends too, so a test that cares about the
    // outcome has to look at the log as well.
    bool load(const QString &path)
    {
        delegate.log.clear();
        wrapper.loadURLString(pageUrl(path));
        return waitUntil([this] { return delegate.ended(); }, engineDeadlineMs);
    }

    // Members are destroyed in reverse order, so the wrapper goes before the delegate it was given
    // and before the server its pages come from.
    FakeOperator server;
    RecordingWrapperDelegate delegate;
    ZLCWebView wrapper{QRectF(0, 0, 375, 600)};
    QStringList opened;
    // The schemes of the apps the system can open.
    QStringList installed{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file")};
};

// One address with the expected answers of both the static check and the instance's policy. The
// two can differ: an address may need an outside app and still be allowed, when no installed app
// takes its scheme.
struct PolicyCase {
    const char *address;
    bool appInstalled;  // the system can open the address's scheme
    bool leavesTheApp;  // externalAppRequiredToOpenURL
    WebNavigationPolicy policy;
    bool openedBySystem;
};

TEST_F(ZLCWebViewTest, PolicyKeepsWebAddressesAndHandsOnlyThePaymentAppsStartLinksToTheSystem)
{
    using enum WebNavigationPolicy;
    // The alipays start link shows the full split: with the app installed the navigation is
    // cancelled and the system opens the link, without it the navigation is allowed and nothing is
    // opened. Another alipays path, or the weixin link, is cancelled when installed but not handed
    // over. A file address is cancelled either way.
    const PolicyCase cases[] = {
        {"http://pay.invalid/a", true, false, Allow, false},
        {"https://pay.invalid/a", true, false, Allow, false},
        {"HTTP://PAY.invalid/A", true, false, Allow, false},
        {"file:///etc/passwd", true, true, Cancel, false},
        {"file:///etc/passwd", false, true, Cancel, false},
        {"alipays://platformapi/startapp?appId=20000067&url=x", true, true, Cancel, true},
        {"alipays://platformapi/startapp?appId=20000067&url=x", false, true, Allow, false},
        {"alipays://platformapi/other", true, true, Cancel, false},
        {"weixin://wap/pay?prepayid=1", true, true, Cancel, false},
        {"weixin://wap/pay?prepayid=1", false, true, Allow, false},
    };
    for (const PolicyCase &test : cases) {
        const QUrl url(QString::fromLatin1(test.address));
        SCOPED_TRACE(std::string(test.address) + (test.appInstalled ? " installed" : " not installed"));
        // Built afresh for each row, because the rows add and remove schemes. The second file row
        // needs the removal, as "file" is in the starting list; adding "http" a second time does
        // no harm, as the list is searched with contains.
        installed = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file")};
        if (test.appInstalled)
            installed << url.scheme();
        else
            installed.removeAll(url.scheme());
        opened.clear();
        delegate.log.clear();

        EXPECT_EQ(ZLCWebView::externalAppRequiredToOpenURL(url), test.leavesTheApp);
        EXPECT_EQ(wrapper.decidePolicyForNavigationAction(*wrapper.wkWebView(), {url}), test.policy);
        EXPECT_EQ(opened, test.openedBySystem ? QStringList{url.toString()} : QStringList());
        // The delegate is asked about web addresses alone. The rows allowed because no app is
        // installed leave its log empty too, so Allow does not imply that the delegate was asked.
        const bool staysInApp = !test.leavesTheApp;
        EXPECT_EQ(delegate.log, staysInApp ? QStringList{"should start " + url.toString()} : QStringList());
    }
}

TEST_F(ZLCWebViewTest, ActionsOfAnotherWebViewAreAllowedUnchanged)
{
    WebView other;
    // With the scheme installed, this same link would be cancelled and opened if it came from the
    // wrapper's own view. Allow and two empty lists therefore come from the view being a different
    // one.
    installed << QStringLiteral("alipays");
    const QUrl payment(QStringLiteral("alipays://platformapi/startapp?appId=1"));
    EXPECT_EQ(wrapper.decidePolicyForNavigationAction(other, {payment}), WebNavigationPolicy::Allow);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(delegate.log.isEmpty());
}

TEST_F(ZLCWebViewTest, APaymentLinkOpensTheAppAndANewWindowOpensInTheSameWrapper)
{
    installed << QStringLiteral("alipays");
    servePaymentPage();
    ASSERT_TRUE(load(QStringLiteral("/pay.html")));
    EXPECT_EQ(delegate.log, QStringList({"should start " + pageUrl(QStringLiteral("/pay.html")), "start",
                                         "finish /pay.html"}));

    delegate.log.clear();
    web_testing::clickElement(*wrapper.wkWebView(), QStringLiteral("pay"));
    // The handover to the system is the sign that the click was dealt with. The page address is
    // read after it, to show that the view stayed where it was.
    ASSERT_TRUE(waitUntil([this] { return !opened.isEmpty(); }, engineDeadlineMs));
    EXPECT_EQ(wrapper.wkWebView()->url().path(), QStringLiteral("/pay.html"));

    // The next load shows that the payment link left no load of its own.
    web_testing::clickElement(*wrapper.wkWebView(), QStringLiteral("popup"));
    ASSERT_TRUE(waitUntil([this] { return delegate.ended(); }, engineDeadlineMs));
    EXPECT_EQ(opened, QStringList{"alipays://platformapi/startapp?appId=1"});
    // The whole log is compared, so a stray start, finish or failure left by the payment link
    // would show up as an extra entry.
    EXPECT_EQ(delegate.log, QStringList({"should start " + pageUrl(QStringLiteral("/popup.html")), "start",
                                         "finish /popup.html"}));
    EXPECT_EQ(wrapper.wkWebView()->title(), QStringLiteral("Popup"));
    EXPECT_TRUE(wrapper.isCanBack());
    // The address changes as the back navigation starts; the test ends once it has ended.
    delegate.log.clear();
    wrapper.goback();
    ASSERT_TRUE(waitUntil([this] { return delegate.ended(); }, engineDeadlineMs));
    EXPECT_EQ(delegate.log.last(), QStringLiteral("finish /pay.html"));
}

// A link pressed while the engine still ends the payment link's refused load: the load it
// starts is told started before it is told finished.
TEST_F(ZLCWebViewTest, ALoadRightAfterAPaymentLinkIsToldStartedAndFinished)
{
    installed << QStringLiteral("alipays");
    servePaymentPage();
    ASSERT_TRUE(load(QStringLiteral("/pay.html")));

    delegate.log.clear();
    // Both clicks sit in one script, so the second comes before control returns to the engine's
    // handling of the first. Separate calls would leave time for the refused load to end in
    // between.
    web_testing::evaluate(*wrapper.wkWebView(), QStringLiteral("document.getElementById('pay').click();"
                                                               "document.getElementById('popup').click(); true"));
    ASSERT_TRUE(waitUntil([this] { return delegate.ended(); }, engineDeadlineMs));
    EXPECT_EQ(opened, QStringList{"alipays://platformapi/startapp?appId=1"});
    EXPECT_EQ(delegate.log, QStringList({"should start " + pageUrl(QStringLiteral("/popup.html")), "start",
                                         "finish /popup.html"}));
}

TEST_F(ZLCWebViewTest, TheLoadBarFillsWithTheLoadThenFadesAndEmpties)
{
    EXPECT_EQ(wrapper.tintColor(), Color::rgb(0, 0, 255));
    EXPECT_EQ(wrapper.progressView()->progressTintColor(), Color::rgb(0, 0, 255));
    wrapper.setTintColor(Color::rgb(255, 0, 0));
    EXPECT_EQ(wrapper.progressView()->progressTintColor(), Color::rgb(255, 0, 0));
    EXPECT_EQ(wrapper.progressView()->frame(), QRectF(0, 10, 375, 5));

    serve(QStringLiteral("/page.html"), QStringLiteral("<title>Page</title>"));
    QList<float> filled;
    // Records the bar's own value at each change of the engine's estimate, so the last entry shows
    // whether the bar had reached full when the load ended.
    QObject::connect(wrapper.wkWebView(), &WebView::estimatedProgressChanged,
                     [this, &filled] { filled << wrapper.progressView()->progress(); });
    ASSERT_TRUE(load(QStringLiteral("/page.html")));
    ASSERT_FALSE(filled.isEmpty());
    EXPECT_FLOAT_EQ(filled.last(), 1.0f);
    // The bar empties some time after the load is told finished, so this has to wait. The alpha is
    // read once the progress is back to 0.
    EXPECT_TRUE(waitUntil([this] { return wrapper.progressView()->progress() == 0; }));
    EXPECT_EQ(wrapper.progressView()->alpha(), 0);

    // The bar follows the new width, 375 to 320, and keeps its offset of 10 and height of 5, while
    // the web view fills the whole frame.
    wrapper.setFrame(QRectF(0, 0, 320, 400));
    EXPECT_EQ(wrapper.progressView()->frame(), QRectF(0, 10, 320, 5));
    EXPECT_EQ(wrapper.wkWebView()->frame(), QRectF(0, 0, 320, 400));
}

}  // namespace
