/*
 * Tests a WebView against a local server: its loads, what it asks its delegates, and what its
 * pages may reach. One recorder serves as both navigation and UI delegate and writes what it is
 * told into a log. Typically a test starts a load or clicks a link, waits until the log ends in a
 * finish or a fail, and compares the whole log. That comparison also shows what did not happen,
 * since an unwanted load would leave its own start. The log must be cleared before waiting for a
 * further load, or the end of the previous one satisfies the wait.
 */
#include "platform/views/Window.h"
#include "platform/web/WebView.h"
#include "platform/web/testing/WebTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

using testing_support::waitUntil;

namespace {

// Logs what a web view tells its delegates; refuses the addresses whose
// text contains `refused`.
class RecordingDelegates : public WebNavigationDelegate, public WebUIDelegate {
public:
    QStringList log;
    QList<WebNavigationAction> actions;
    QString refused = QStringLiteral("/refused");
    bool loadsNewWindowsHere = false;

    WebNavigationPolicy decidePolicyForNavigationAction(WebView &, const WebNavigationAction &action) override
    {
        // Recorded before the answer is given, so refused navigations are kept as well; these
        // leave no entry in the log.
        actions << action;
        return action.url.toString().contains(refused) ? WebNavigationPolicy::Cancel : WebNavigationPolicy::Allow;
    }
    void didStartProvisionalNavigation(WebView &) override { log << QStringLiteral("start"); }
    void didFinishNavigation(WebView &webView) override
    {
        const QUrl url = webView.url();
        // An http page is logged by its path, as in "finish /next.html", which leaves out host and
        // port. Any other is logged by its scheme alone, so a page set from a text gives "finish
        // data".
        log << QStringLiteral("finish ") + (url.scheme() == QLatin1String("http") ? url.path() : url.scheme());
    }
    void didFailNavigation(WebView &, const WebError &error) override
    {
        log << QStringLiteral("fail");
        lastError = error;
    }
    WebView *createWebViewForNavigationAction(WebView &webView, const WebNavigationAction &action) override
    {
        // Logged before the load is asked for, so the entry stands ahead of that load's start.
        log << QStringLiteral("new window ") + action.url.path();
        if (loadsNewWindowsHere)
            webView.loadRequest(action.url);
        // No second view is offered; a test that wants the address opened has it loaded in the
        // asking view.
        return nullptr;
    }
    void runJavaScriptAlertPanelWithMessage(WebView &, const QString &message) override
    {
        log << QStringLiteral("alert ") + message;
    }
    // Looks at the last entry only: a start, an alert or a new window logged after a finish makes
    // it false again. An empty log counts as not ended.
    bool ended() const
    {
        return !log.isEmpty() && (log.last().startsWith(QLatin1String("finish")) || log.last() == QLatin1String("fail"));
    }

    WebError lastError;
};

// Serves pages and holds one view wired to the recorder. The view is declared last and so
// destroyed first, while the server and the delegates still exist.
class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        webView.setNavigationDelegate(&delegates);
        webView.setUIDelegate(&delegates);
    }
    void TearDown() override
    {
        webView.setNavigationDelegate(nullptr);
        webView.setUIDelegate(nullptr);
    }
    QUrl pageUrl(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.imagePort()).arg(path));
    }
    void serve(const QString &path, const QString &html) { server.serveFile(path, html.toUtf8(), "text/html; charset=utf-8"); }
    // Loads `path` and waits until the load has ended.
    bool load(const QString &path)
    {
        delegates.log.clear();
        webView.loadRequest(pageUrl(path));
        return waitUntil([this] { return delegates.ended(); }, 15000);
    }
    // A page of links to the given addresses, with ids l0, l1, ...
    QString links(const QStringList &addresses, const QString &target = {}) const
    {
        QString html = QStringLiteral("<title>Links</title>");
        // The number is filled in first, which leaves %2 and %3 for the target and the address.
        // These two go in together, so a percent sign in the target is not taken for a place to
        // fill. Address 0 becomes the link l0 with the text "link 0".
        for (int i = 0; i < addresses.size(); ++i)
            html += QStringLiteral("<a id='l%1' %2 href='%3'>link %1</a> ").arg(i).arg(target, addresses.at(i));
        return html;
    }

    FakeOperator server;
    RecordingDelegates delegates;
    // Never put on screen: it loads all the same.
    WebView webView{QRectF(0, 0, 375, 600)};
};

TEST_F(WebViewTest, LoadsAPageUnseenWithItsTitleAndProgress)
{
    serve(QStringLiteral("/wap/rules.html"), QStringLiteral("<html><head><title>玩法说明</title></head><body>规则</body></html>"));
    QList<double> progress;
    QStringList titles;
    QObject::connect(&webView, &WebView::estimatedProgressChanged, [&](double value) { progress << value; });
    QObject::connect(&webView, &WebView::titleChanged, [&](const QString &title) { titles << title; });

    ASSERT_TRUE(load(QStringLiteral("/wap/rules.html")));
    EXPECT_EQ(delegates.log.join(", "), QStringLiteral("start, finish /wap/rules.html"));
    EXPECT_EQ(webView.title(), QStringLiteral("玩法说明"));
    EXPECT_TRUE(titles.contains(QStringLiteral("玩法说明")));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_DOUBLE_EQ(progress.last(), 1.0);
    EXPECT_DOUBLE_EQ(webView.estimatedProgress(), 1.0);
    EXPECT_FALSE(webView.isLoading());
    EXPECT_EQ(web_testing::pageText(webView), QStringLiteral("规则"));
    EXPECT_EQ(server.requests(QStringLiteral("/wap/rules.html")).size(), 1);
}

TEST_F(WebViewTest, AFailedLoadIsReportedWithItsError)
{
    // Listening and closing again yields a port on which nothing answers, so the connection is
    // refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    webView.loadRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/gone.html").arg(port)));
    ASSERT_TRUE(waitUntil([this] { return delegates.ended(); }, 15000));
    EXPECT_EQ(delegates.log.join(", "), QStringLiteral("start, fail"));
    EXPECT_NE(delegates.lastError.code, 0);
    EXPECT_FALSE(delegates.lastError.description.isEmpty());
}

// Each link is clicked in turn; a refused one, or one of another app's
// scheme, loads nothing and reports nothing.
TEST_F(WebViewTest, EveryNavigationAsksThePolicyAndARefusedOneLeavesNoTrace)
{
    serve(QStringLiteral("/next.html"), QStringLiteral("<title>Next</title>"));
    serve(QStringLiteral("/refused.html"), QStringLiteral("<title>Refused</title>"));
    serve(QStringLiteral("/links.html"),
          links({pageUrl(QStringLiteral("/refused.html")).toString(), "alipays://platformapi/startapp?appId=1",
                 pageUrl(QStringLiteral("/next.html")).toString()}));
    ASSERT_TRUE(load(QStringLiteral("/links.html")));
    // The app's own loadRequest asks the policy too, and comes as Typed; the clicks below come as
    // LinkActivated.
    ASSERT_EQ(delegates.actions.size(), 1);
    EXPECT_EQ(delegates.actions.first().type, WebNavigationAction::Type::Typed);

    delegates.log.clear();
    for (const QString &id : {QStringLiteral("l0"), QStringLiteral("l1")}) {
        delegates.actions.clear();
        web_testing::clickElement(webView, id);
        ASSERT_TRUE(waitUntil([this] { return !delegates.actions.isEmpty(); })) << qPrintable(id);
        // The delegate allows the alipays address, as its text lacks /refused, so there the view
        // itself must keep the load from starting.
        EXPECT_TRUE(delegates.log.isEmpty()) << qPrintable(id) << qPrintable(delegates.log.join(", "));
        EXPECT_EQ(delegates.actions.first().type, WebNavigationAction::Type::LinkActivated);
        EXPECT_TRUE(delegates.actions.first().mainFrame);
        EXPECT_FALSE(delegates.actions.first().targetsNewWindow);
        EXPECT_EQ(webView.url().path(), QStringLiteral("/links.html"));
    }
    EXPECT_EQ(delegates.actions.first().url.scheme(), QStringLiteral("alipays"));

    // The refused ones would have started before this one: the log holds only its own.
    web_testing::clickElement(webView, QStringLiteral("l2"));
    ASSERT_TRUE(waitUntil([this] { return delegates.ended(); }, 15000));
    EXPECT_EQ(delegates.log.join(", "), QStringLiteral("start, finish /next.html"));
    // The refusal comes before the fetch: the server has not been asked for the page.
    EXPECT_TRUE(server.requests(QStringLiteral("/refused.html")).isEmpty());
    EXPECT_EQ(webView.title(), QStringLiteral("Next"));
    EXPECT_TRUE(webView.canGoBack());
}

// A page leads to web addresses only: the app's resources, the device's
// files and data pages stay shut even when the policy allows them.
TEST_F(WebViewTest, APageReachesNoResourceFileOrDataPage)
{
    struct Case {
        QString address;
        bool asksThePolicy;  // else the engine itself refuses it before
    };
    // The recorder would allow all three, as none contains /refused, so what stops them is the
    // view or its engine.
    const QList<Case> cases{{QStringLiteral("qrc:/data/emoji.plist"), true},
                            {QStringLiteral("file:///etc/hosts"), false},
                            {QStringLiteral("data:text/html,<title>Data</title>"), false}};
    QStringList addresses;
    for (const Case &c : cases)
        addresses << c.address;
    serve(QStringLiteral("/next.html"), QStringLiteral("<title>Next</title>"));
    // The good page is appended as the last link: after the three cases l0 to l2 it is l3, the one
    // clicked second in the loop.
    serve(QStringLiteral("/links.html"), links(addresses << pageUrl(QStringLiteral("/next.html")).toString()));
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases.at(i).address.toStdString());
        ASSERT_TRUE(load(QStringLiteral("/links.html")));
        delegates.log.clear();
        delegates.actions.clear();
        web_testing::clickElement(webView, QStringLiteral("l%1").arg(i));
        // Only an address that reaches the policy gives something to wait for; for the others the
        // next click follows at once.
        if (cases.at(i).asksThePolicy)
            ASSERT_TRUE(waitUntil([this] { return !delegates.actions.isEmpty(); }));
        // The next web link shows the page moved on from the shut one.
        web_testing::clickElement(webView, QStringLiteral("l%1").arg(cases.size()));
        ASSERT_TRUE(waitUntil([this] { return delegates.ended(); }, 15000));
        // A single start and finish: a load begun by the shut link would have added entries of its
        // own.
        EXPECT_EQ(delegates.log.join(", "), QStringLiteral("start, finish /next.html"));
        EXPECT_EQ(webView.title(), QStringLiteral("Next"));
    }
}

// Neither a web page nor one the app sets from a text loads pictures or
// scripts from the app's resources or the device's files.
TEST_F(WebViewTest, APageLoadsNothingFromTheAppsResourcesOrTheDevicesFiles)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("picture.png"));
    // A real picture that can be loaded, so a refusal cannot be put down to a missing or broken
    // file.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(file));
    // Each element tells how it ended; the title lists the ends once all have come.
    const QString probe =
        QStringLiteral("<title>Probe</title><script>var ends = [];"
                       "function ended(what) { ends.push(what); if (ends.length == 3) document.title = ends.sort().join(', '); }"
                       "</script>"
                       "<img src='qrc:/images/load.gif' onload=\"ended('resource picture loaded')\" "
                       "onerror=\"ended('resource picture refused')\">"
                       "<script src='qrc:/qtwebchannel/qwebchannel.js' onload=\"ended('resource script loaded')\" "
                       "onerror=\"ended('resource script refused')\"></script>"
                       "<img src='%1' onload=\"ended('file picture loaded')\" onerror=\"ended('file picture refused')\">")
            .arg(QUrl::fromLocalFile(file).toString());
    // The ends are sorted before they are joined, so this text holds whatever order the three
    // elements end in.
    const QString refused = QStringLiteral("file picture refused, resource picture refused, resource script refused");
    serve(QStringLiteral("/probe.html"), probe);
    for (const bool fromText : {false, true}) {
        SCOPED_TRACE(fromText ? "set from a text" : "a web page");
        delegates.log.clear();
        if (fromText)
            webView.loadHTMLString(probe);
        else
            webView.loadRequest(pageUrl(QStringLiteral("/probe.html")));
        // Three ends joined with commas give two of them, while the starting title Probe has none.
        ASSERT_TRUE(waitUntil([this] { return webView.title().count(QLatin1Char(',')) == 2; }, 15000))
            << qPrintable(webView.title());
        EXPECT_EQ(webView.title(), refused);
        // Had the script run, it would have defined QWebChannel; this checks the effect and not
        // just the error event.
        EXPECT_EQ(web_testing::evaluate(webView, QStringLiteral("typeof QWebChannel")).toString(),
                  QStringLiteral("undefined"));
    }
}

TEST_F(WebViewTest, ANewWindowIsAskedOfThePolicyThenOfTheUIDelegate)
{
    serve(QStringLiteral("/popup.html"), QStringLiteral("<title>Popup</title>"));
    // With _blank as its target the link asks for a new window instead of navigating this one.
    serve(QStringLiteral("/opener.html"), links({pageUrl(QStringLiteral("/popup.html")).toString()}, "target='_blank'"));
    ASSERT_TRUE(load(QStringLiteral("/opener.html")));

    delegates.log.clear();
    delegates.actions.clear();
    delegates.loadsNewWindowsHere = true;
    web_testing::clickElement(webView, QStringLiteral("l0"));
    ASSERT_TRUE(waitUntil([this] { return delegates.ended(); }, 15000));
    ASSERT_FALSE(delegates.actions.isEmpty());
    // The first action is the request for the window; the loadRequest from the delegate asks the
    // policy after it.
    EXPECT_TRUE(delegates.actions.first().targetsNewWindow);
    EXPECT_EQ(delegates.actions.first().url.path(), QStringLiteral("/popup.html"));
    EXPECT_EQ(delegates.log.join(", "), QStringLiteral("new window /popup.html, start, finish /popup.html"));
    EXPECT_EQ(webView.title(), QStringLiteral("Popup"));
}

TEST_F(WebViewTest, AScriptAlertReachesTheUIDelegateAndThePageGoesOn)
{
    serve(QStringLiteral("/alert.html"),
          QStringLiteral("<title>Before</title><script>alert('余额不足'); document.title = 'After';</script>"));
    ASSERT_TRUE(load(QStringLiteral("/alert.html")));
    EXPECT_TRUE(delegates.log.contains(QStringLiteral("alert 余额不足")));
    // The title changes after the alert in the same script, so reaching After shows that the alert
    // returned. The wait allows for the title arriving later than the end of the load.
    EXPECT_TRUE(waitUntil([this] { return webView.title() == QLatin1String("After"); }));
}

// The same page with scripts and remote content on, then off.
TEST_F(WebViewTest, ScriptsAndRemoteContentCanBeSwitchedOff)
{
    // An https address: whoever connects is cut off, which fails that picture at once.
    QTcpServer secure;
    ASSERT_TRUE(secure.listen(QHostAddress::LocalHost));
    int secureConnections = 0;
    QObject::connect(&secure, &QTcpServer::newConnection, [&] {
        // Takes connections until none is pending, when nextPendingConnection gives null. Each is
        // counted before it is dropped, and no TLS handshake is ever answered.
        while (QTcpSocket *socket = secure.nextPendingConnection()) {
            ++secureConnections;
            socket->abort();
            socket->deleteLater();
        }
    });
    server.serveFile(QStringLiteral("/pic.png"), QByteArray(), "image/png");
    const QString html = QStringLiteral("<title>Server text</title><p>三个数字一致即为中奖</p><img src='%1'>"
                                        "<img src='https://127.0.0.1:%2/pic.png'>"
                                        "<script>document.title = 'Script ran';</script>")
                             .arg(pageUrl(QStringLiteral("/pic.png")).toString())
                             .arg(secure.serverPort());
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        // Both counts start from nothing in each pass, or the picture fetched with content on
        // would be counted again with it off.
        server.clear();
        secureConnections = 0;
        server.serveFile(QStringLiteral("/pic.png"), QByteArray(), "image/png");
        webView.setJavaScriptEnabled(on);
        webView.setLoadsRemoteContent(on);
        EXPECT_EQ(webView.isJavaScriptEnabled(), on);
        delegates.log.clear();
        webView.loadHTMLString(html);
        ASSERT_TRUE(waitUntil([this] { return delegates.ended(); }, 15000));
        EXPECT_EQ(delegates.log.join(", "), QStringLiteral("start, finish data"));
        // The script runs and the picture is fetched before the page's load ends.
        const QString title = on ? QStringLiteral("Script ran") : QStringLiteral("Server text");
        EXPECT_TRUE(waitUntil([&] { return webView.title() == title; })) << qPrintable(webView.title());
        EXPECT_EQ(server.requests(QStringLiteral("/pic.png")).size(), on ? 1 : 0);
        // The engine may connect more than once for one picture, so only whether anyone connected
        // is compared, not how often.
        EXPECT_EQ(secureConnections > 0, on) << secureConnections;
        // The page's own text is there in both passes: the switches stop scripts and remote
        // content, not the HTML.
        EXPECT_TRUE(web_testing::pageText(webView).contains(QStringLiteral("三个数字一致即为中奖")));
    }
}

TEST_F(WebViewTest, AWidePageIsZoomedOutToFitWhenAsked)
{
    serve(QStringLiteral("/wide.html"), QStringLiteral("<title>Wide</title><div style='width:750px;height:10px'></div>"));
    webView.setScalesPageToFit(true);
    Window::key()->addSubview(&webView);
    Window::key()->show();
    ASSERT_TRUE(load(QStringLiteral("/wide.html")));
    // Zoomed out to a half, the page's viewport is twice the view's width.
    const auto viewportWidth = [this] { return web_testing::evaluate(webView, QStringLiteral("window.innerWidth")).toInt(); };
    // At a zoom of one half the width is 375 / 0.5 = 750, which lies within 20 of 760. Without the
    // zoom it would stay near 375 and the wait would time out.
    EXPECT_TRUE(waitUntil([&] { return qAbs(viewportWidth() - 760) <= 20; })) << viewportWidth();
    // Two frames on, the page's new size at that zoom has been reported, and the zoom stays.
    web_testing::evaluate(webView, QStringLiteral("requestAnimationFrame(() => requestAnimationFrame(() => "
                                                  "document.title = 'Framed')); true"));
    ASSERT_TRUE(waitUntil([&] { return webView.title() == QLatin1String("Framed"); }));
    // Read a second time to catch a zoom that is right at first and then moves as the page reports
    // its new size.
    EXPECT_NEAR(viewportWidth(), 760, 20);
}

}  // namespace
