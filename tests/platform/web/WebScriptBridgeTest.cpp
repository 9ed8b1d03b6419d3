/*
 * Drives the script bridge of a WebView through real page loads from a local server and checks who
 * may reach the app through it. The fixture hands the view a bridge whose callbacks count closes
 * and tokens and collect toasts; a page that finds window.formBridge calls them, and the tests
 * read the counts afterwards. Pages of other origins, a script that throws and an unfit origin are
 * tried in the same way. The last test leaves the bridge alone and compares the cookies of views
 * on the shared store with those of views on their own.
 */
#include "platform/web/WebView.h"
#include "platform/web/testing/WebTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QUuid>

using testing_support::waitUntil;

namespace {

// A page that waits for the object, then shows its token and closes.
const QString callingPage = QStringLiteral(
    "<title>Form</title><script>"
    "function whenReady() {"
    "  if (typeof window.formBridge === 'undefined') return setTimeout(whenReady, 20);"
    "  formBridge.showToast('token ' + formBridge.imToken());"
    "  formBridge.closeWindow();"
    "}"
    "whenReady();"
    "</script>");

// Keeps the server, the view and the counts that the bridge's callbacks write to. The view is
// declared after the server and the load recorder, so it is destroyed before them.
class WebScriptBridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        webView.setNavigationDelegate(&loads);
    }
    void TearDown() override { webView.setNavigationDelegate(nullptr); }

    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.imagePort()); }
    // The callbacks capture this fixture and write to its counters, so a bridge must not be called
    // after the fixture is gone.
    WebScriptBridge bridge()
    {
        return {QStringLiteral("formBridge"), QUrl(origin()), [this] { ++closes; },
                [this](const QString &text) { toasts << text; },
                [this] {
                    ++tokensGiven;
                    return QStringLiteral("im-token-7f3a");
                }};
    }
    // The flag is cleared first, or the end of an earlier load would count for this one. True
    // means only that the load ended: a failed one ends it too and is told apart by
    // loads.failures.
    bool load(const QUrl &url)
    {
        loads.ended = false;
        webView.loadRequest(url);
        return waitUntil([this] { return loads.ended; }, 15000);
    }
    // The page posts itself a ready message as the bridge's own world sends it; true once the page
    // has heard it, after any listener the bridge put there.
    bool forgeReady()
    {
        web_testing::evaluate(webView, QStringLiteral("window.addEventListener('message', () => { window.heardForged = true; });"
                                                      "window.postMessage({'tavoranBridge.formBridge': {ready: true, token: 'x'}}, '*');"
                                                      "true"));
        return waitUntil([this] { return web_testing::evaluate(webView, QStringLiteral("window.heardForged === true")).toBool(); });
    }
    // typeof gives the text undefined for a missing name instead of throwing, so this works on
    // pages with and without the object.
    QString typeOfTheObject() { return web_testing::evaluate(webView, QStringLiteral("typeof window.formBridge")).toString(); }

    struct Loads : WebNavigationDelegate {
        bool ended = false;
        int failures = 0;
        void didFinishNavigation(WebView &) override { ended = true; }
        void didFailNavigation(WebView &, const WebError &) override
        {
            // A failure ends the wait too, so load() need not run into its 15 seconds.
            ended = true;
            ++failures;
        }
    };

    FakeOperator server;
    Loads loads;
    WebView webView{QRectF(0, 0, 335, 587)};
    int closes = 0;
    int tokensGiven = 0;
    QStringList toasts;
};

TEST_F(WebScriptBridgeTest, APageOfTheOriginCallsTheThreeMethods)
{
    server.serveFile(QStringLiteral("/form.html"), callingPage.toUtf8(), "text/html; charset=utf-8");
    webView.setScriptBridge(bridge());
    ASSERT_TRUE(load(QUrl(origin() + QStringLiteral("/form.html"))));
    // Closing is the page's last call, so once it is counted the token request and the toast have
    // come before it.
    ASSERT_TRUE(waitUntil([this] { return closes == 1; }));
    EXPECT_EQ(toasts, QStringList{QStringLiteral("token im-token-7f3a")});
    EXPECT_EQ(tokensGiven, 1);
    EXPECT_EQ(typeOfTheObject(), QStringLiteral("object"));
    // The token is there at once, without asking the app again.
    EXPECT_EQ(web_testing::evaluate(webView, QStringLiteral("formBridge.imToken()")).toString(),
              QStringLiteral("im-token-7f3a"));
    EXPECT_EQ(tokensGiven, 1);
}

// After a page of the origin has had the object, pages of other origins in
// the same view find none, and none of the app's channel either.
TEST_F(WebScriptBridgeTest, PagesOfOtherOriginsFindNoObjectAndNeverGetTheToken)
{
    server.serveFile(QStringLiteral("/form.html"), callingPage.toUtf8(), "text/html; charset=utf-8");
    webView.setScriptBridge(bridge());
    ASSERT_TRUE(load(QUrl(origin() + QStringLiteral("/form.html"))));
    ASSERT_TRUE(waitUntil([this] { return closes == 1; }));

    // Each differs from the origin in one part: localhost is another host name on the same port,
    // and the API port is another port on the same address.
    const QStringList others{QStringLiteral("http://localhost:%1/form.html").arg(server.imagePort()),
                             QStringLiteral("http://127.0.0.1:%1/form.html").arg(server.apiPort())};
    for (const QString &other : others) {
        SCOPED_TRACE(other.toStdString());
        ASSERT_TRUE(load(QUrl(other)));
        ASSERT_TRUE(forgeReady());
        EXPECT_EQ(typeOfTheObject(), QStringLiteral("undefined"));
        EXPECT_EQ(web_testing::evaluate(webView, QStringLiteral("typeof qt")).toString(), QStringLiteral("undefined"));
    }
    // A page given as text under an https address of the same host.
    loads.ended = false;
    webView.loadHTMLString(callingPage, QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(server.imagePort())));
    ASSERT_TRUE(waitUntil([this] { return loads.ended; }, 15000));
    ASSERT_TRUE(forgeReady());
    EXPECT_EQ(typeOfTheObject(), QStringLiteral("undefined"));

    // The counts are still those of the first page: none of the three later ones reached a
    // callback.
    EXPECT_EQ(tokensGiven, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(toasts.size(), 1);
}

TEST_F(WebScriptBridgeTest, AScriptExceptionIsLoggedAloneAndNothingElseHappens)
{
    // The throw ends only its own script element; callingPage brings a second one, which still
    // runs and makes the usual calls.
    server.serveFile(QStringLiteral("/throws.html"),
                     (QStringLiteral("<script>console.log('phone 13800138000'); console.error('name 张三');"
                                     "throw new Error('表单出错');</script>") +
                      callingPage)
                         .toUtf8(),
                     "text/html; charset=utf-8");
    webView.setScriptBridge(bridge());
    const LogCapture log;
    const bool loaded = load(QUrl(origin() + QStringLiteral("/throws.html")));
    const bool called = waitUntil([this] { return closes == 1; });
    const QStringList bridgeLog = log.lines();

    ASSERT_TRUE(loaded);
    ASSERT_TRUE(called);
    EXPECT_TRUE(bridgeLog.contains(QStringLiteral("exception:Error: 表单出错"))) << qPrintable(bridgeLog.join('\n'));
    for (const QString &line : bridgeLog)
        EXPECT_FALSE(line.contains(QStringLiteral("13800138000")) || line.contains(QStringLiteral("张三")))
            << "the page's own console output: " << qPrintable(line);
    // An exception in a page's script does not count as a failed navigation.
    EXPECT_EQ(loads.failures, 0);
    EXPECT_EQ(toasts, QStringList{QStringLiteral("token im-token-7f3a")});
    EXPECT_EQ(webView.url().path(), QStringLiteral("/throws.html"));
}

TEST_F(WebScriptBridgeTest, AnOriginThatIsNeitherHttpsNorLoopbackIsRefused)
{
    WebScriptBridge plain = bridge();
    plain.origin = QUrl(QStringLiteral("http://kefu.tavoran.invalid"));
    const LogCapture log;
    webView.setScriptBridge(plain);
    // Read without waiting: the refusal must be logged before setScriptBridge returns.
    const QStringList bridgeLog = log.lines();
    // The web engine's own threads may log meanwhile: the refusal is the line naming the object.
    const QStringList refusals = bridgeLog.filter(QStringLiteral("formBridge"));
    ASSERT_EQ(refusals.size(), 1) << qPrintable(bridgeLog.join('\n'));
    EXPECT_TRUE(refusals.first().contains(QStringLiteral("http://kefu.tavoran.invalid")));
}

// A cookie set in the shared store is seen by another view of it, and not by
// a view of a store of its own; a cookie of such a store goes with its view.
TEST_F(WebScriptBridgeTest, AViewOfAStoreOfItsOwnSharesNothingWithTheOthers)
{
    server.serveFile(QStringLiteral("/store.html"), QByteArray("<title>Store</title>"), "text/html");
    const QUrl page(origin() + QStringLiteral("/store.html"));
    ASSERT_TRUE(load(page));
    // A fresh value for each run, so a cookie left in the shared store by an earlier run cannot
    // match.
    const QString cookie = QStringLiteral("seen=") + QUuid::createUuid().toString(QUuid::Id128);
    web_testing::evaluate(webView, QStringLiteral("document.cookie = '%1'; true").arg(cookie));

    // Loads the page in the given view and returns its cookies, or "no load" if the load did not
    // end in time, which keeps a timeout apart from an empty cookie list. The delegate is local,
    // so it is detached before it goes out of scope.
    const auto cookiesOf = [&](WebView &view) {
        Loads viewLoads;
        view.setNavigationDelegate(&viewLoads);
        view.loadRequest(page);
        const bool loaded = waitUntil([&] { return viewLoads.ended; }, 15000);
        view.setNavigationDelegate(nullptr);
        return loaded ? web_testing::evaluate(view, QStringLiteral("document.cookie")).toString() : QStringLiteral("no load");
    };
    WebView shared(QRectF(0, 0, 100, 100));
    EXPECT_TRUE(cookiesOf(shared).contains(cookie));
    {
        // The block ends this view, and its store with it, before the next view with a store of
        // its own is made.
        WebView own(QRectF(0, 0, 100, 100), WebStore::Own);
        EXPECT_FALSE(cookiesOf(own).contains(QStringLiteral("seen=")));
        web_testing::evaluate(own, QStringLiteral("document.cookie = 'own=1'; true"));
        EXPECT_TRUE(cookiesOf(own).contains(QStringLiteral("own=1")));
    }
    WebView next(QRectF(0, 0, 100, 100), WebStore::Own);
    const QString nextCookies = cookiesOf(next);
    // "no load" holds neither cookie, so without this line a load that timed out would satisfy the
    // two checks below.
    EXPECT_NE(nextCookies, QStringLiteral("no load"));
    EXPECT_FALSE(nextCookies.contains(QStringLiteral("own=1"))) << "the store went with its view";
    EXPECT_FALSE(nextCookies.contains(QStringLiteral("seen=")));
    EXPECT_TRUE(cookiesOf(shared).contains(cookie)) << "a store that goes leaves the shared one as it was";
}

}  // namespace
