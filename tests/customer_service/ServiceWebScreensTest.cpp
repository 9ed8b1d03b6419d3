// The form and article pages of service messages, against the fake
// operator's page port and, for the token, the chat server's service desk.
#include "customer_service/HArticleWebViewController.h"
#include "customer_service/HFormWebViewController.h"

#include "platform/outside/CustomerServiceClient.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/NavigationController.h"
#include "platform/views/SystemAlert.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "platform/web/WebView.h"
#include "platform/web/testing/WebTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/fixtures/desk/ServiceDesk.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"
#include "tests/customer_service/BackButton.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

using testing_support::waitUntil;

namespace {

// Shows what the bridge gives once it is there, or "no bridge" when it has not
// come within 3 s; its buttons call the other two methods.
const QByteArray formPage = R"page(<title>Form</title><body style="background:#fff">
<h3>满意度回访表单</h3><p id="token">looking for the bridge</p>
<button id="toast" onclick="serviceForm.showToast('提交成功')">提交</button>
<button id="close" onclick="serviceForm.closeWindow()">关闭</button>
<script>
function showToken() {
  if (typeof window.serviceForm === 'undefined') return false;
  document.getElementById('token').textContent = 'token ' + serviceForm.imToken();
  return true;
}
// The object comes with a message from the bridge, handled before this listener.
window.addEventListener('message', showToken);
if (!showToken())
  setTimeout(function () { if (!showToken()) document.getElementById('token').textContent = 'no bridge'; }, 3000);
</script></body>)page";

// Each case gets its own FakeOperator and navigation root, while one chat server serves the whole
// suite. Form and article pages come from the operator's image port, and the origin that may use
// the bridge is passed through the environment. presentForm() puts a form up, shows() waits for
// its text, and a QPointer on the form tells when it has been destroyed.
class ServiceWebScreensTest : public ::testing::Test {
protected:
    // Cases that need the chat server assert chat->isRunning() themselves, so the toast, margin
    // and address cases do not depend on it.
    static void SetUpTestSuite() { chat = new ProsodyFixture(QStringLiteral("10.0.0.8")); }
    static void TearDownTestSuite() { delete chat; }

    void SetUp() override
    {
        // Listening comes first because serviceHost() below builds its address from the server's
        // port. A fatal failure here makes GoogleTest skip the case body.
        ASSERT_TRUE(server.listen());
        server.serveFile(QStringLiteral("/form.html"), formPage, "text/html; charset=utf-8");
        server.serveFile(QStringLiteral("/article.html"), QByteArray("<title>Article</title><p>客服文章正文</p>"),
                         "text/html; charset=utf-8");
        // The value is the same scheme, host and port that the cases put before /form.html, so
        // only forms opened through serviceHost() match it. It is set before any form is
        // presented.
        qputenv("TAVORAN_customerServiceFormOrigin", serviceHost().toUtf8());
        Animation::setInstant(true);
        navigation = view_testing::showNavigationRoot();
    }
    void TearDown() override
    {
        Window::key()->setRootViewController(new ViewController);
        // deleteLater() leaves each alert valid until the event loop runs, so no pointer in the
        // list goes stale while the loop walks it.
        for (View *alert : view_testing::findViews([](View *v) { return qobject_cast<SystemAlert *>(v); }))
            alert->deleteLater();
        // The environment variable and the instant-animation switch both hold for the whole
        // process. Left set, they would carry over into later cases.
        qunsetenv("TAVORAN_customerServiceFormOrigin");
        Animation::setInstant(false);
    }

    // Both names lead to the same server and port, so the same form file is served either way.
    // Only the host text differs, which makes the second a different origin from the one set in
    // SetUp().
    QString serviceHost() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.imagePort()); }
    QString otherHost() const { return QStringLiteral("http://localhost:%1").arg(server.imagePort()); }

    // The shared client logged in as a new visitor: its token.
    static QString loggedInToken()
    {
        // Each client call reports success by a null result. The checks are EXPECT because ASSERT
        // cannot be used in a function that returns a value; callers assert that the token is not
        // empty instead.
        CustomerServiceClient &client = CustomerServiceClient::shared();
        EXPECT_TRUE(client.initializeSDK(ServiceDesk::clientOptions(*chat)).isNull());
        // A name of its own each time: a repeated case cannot sign the same visitor up twice.
        static int count = 0;
        // The first call in process 4321 gives "form1x4321" and the next "form2x4321". The count
        // separates calls within a run, the process id separates one run from another.
        const QString user = QStringLiteral("form%1x%2").arg(++count).arg(QCoreApplication::applicationPid());
        EXPECT_TRUE(client.registerUser(user, QStringLiteral("pw")).isNull());
        EXPECT_TRUE(client.login(user, QStringLiteral("pw")).isNull());
        return client.accessToken();
    }

    HFormWebViewController *presentForm(const QString &url)
    {
        // The address is set before the form is presented. Callers keep the returned pointer in a
        // QPointer, since the form goes away after a dismissal and a plain pointer would dangle.
        auto *form = new HFormWebViewController;
        form->setUrl(url);
        navigation->topViewController()->presentViewController(form, true);
        return form;
    }
    static QString pageText(WebView *web) { return web_testing::pageText(*web); }
    static bool shows(WebView *web, const QString &text)
    {
        // The 15 s limit must stay well above the page's own 3 s wait, after which it writes "no
        // bridge"; a shorter limit would give up before that text can appear.
        return waitUntil([&] { return pageText(web).contains(text); }, 15000);
    }

    static ProsodyFixture *chat;
    FakeOperator server;
    NavigationController *navigation = nullptr;
};
ProsodyFixture *ServiceWebScreensTest::chat = nullptr;

}  // namespace

// The form page reads the token from the service host...
TEST_F(ServiceWebScreensTest, TheServiceHostsFormReadsTheToken)
{
    ASSERT_TRUE(chat->isRunning()) << qPrintable(chat->log());
    const QString token = loggedInToken();
    // With an empty token the text looked for below would be just "token ", which a page that
    // received nothing useful could also show.
    ASSERT_FALSE(token.isEmpty());

    QPointer<HFormWebViewController> form = presentForm(serviceHost() + QStringLiteral("/form.html"));
    // The page starts with "looking for the bridge" and writes "token " only after calling
    // imToken(), so a match means the whole token came through the bridge.
    ASSERT_TRUE(shows(form->web(), QStringLiteral("token ") + token)) << qPrintable(pageText(form->web()));
    view_testing::saveShot(QStringLiteral("service-form"));
    form->dismissViewController(false);
    // The pointer turns null only when the form is destroyed, so a form that is merely hidden but
    // kept alive fails here.
    ASSERT_TRUE(waitUntil([&] { return !form; }));
}

// ...and finds no bridge under another name of the same machine.
TEST_F(ServiceWebScreensTest, AnotherHostsFormFindsNoBridge)
{
    ASSERT_TRUE(chat->isRunning()) << qPrintable(chat->log());
    // The visitor is logged in although the page must not get the token. Otherwise the missing
    // token could be explained by there being none to give.
    const QString token = loggedInToken();
    ASSERT_FALSE(token.isEmpty());

    QPointer<HFormWebViewController> form = presentForm(otherHost() + QStringLiteral("/form.html"));
    ASSERT_TRUE(shows(form->web(), QStringLiteral("no bridge"))) << qPrintable(pageText(form->web()));
    // Asks the page directly, because the text alone would not tell a missing object from one that
    // came after the page had given up waiting.
    EXPECT_EQ(web_testing::evaluate(*form->web(), QStringLiteral("typeof window.serviceForm")).toString(),
              QStringLiteral("undefined"));
    EXPECT_FALSE(pageText(form->web()).contains(token));
}

// Each form has a store of its own: a form opened right after another was
// closed loads at once, whichever host either page came from.
TEST_F(ServiceWebScreensTest, AFormOpenedRightAfterAnotherClosedLoads)
{
    // The order covers a change of host in both directions and then the same host twice in a row.
    const QString hosts[] = {serviceHost(), otherHost(), serviceHost(), serviceHost()};
    QPointer<HFormWebViewController> closed;
    for (const QString &host : hosts) {
        SCOPED_TRACE(host.toStdString());
        QPointer<HFormWebViewController> form = presentForm(host + QStringLiteral("/form.html"));
        ASSERT_TRUE(shows(form->web(), QStringLiteral("满意度回访表单"))) << qPrintable(pageText(form->web()));
        // In the first round nothing has been closed yet and the pointer is null anyway. In later
        // rounds the earlier form must be gone by the time the new page shows its text.
        EXPECT_TRUE(closed.isNull()) << "the form before went with its store";
        // Nothing waits between this dismissal and the next presentForm(), since opening at once
        // is the very thing being tested. The pointer is kept so that the next round can check on
        // this form.
        closed = form;
        form->dismissViewController(false);
    }
    // The last form has no following round to check it, so its end is awaited here.
    ASSERT_TRUE(waitUntil([&] { return closed.isNull(); }));
}

TEST_F(ServiceWebScreensTest, ThePageShowsAToastAndClosesTheForm)
{
    QPointer<HFormWebViewController> form = presentForm(serviceHost() + QStringLiteral("/form.html"));
    // "token" appears once the page has found the bridge, whatever imToken() returned, so this
    // case needs no login. Clicking earlier would run the buttons' handlers without a serviceForm
    // object.
    ASSERT_TRUE(shows(form->web(), QStringLiteral("token")));
    web_testing::clickElement(*form->web(), QStringLiteral("toast"));
    SystemAlert *alert = nullptr;
    // The toast reaches the screen some time after the click, so the search is repeated until an
    // alert turns up. The last one found is taken.
    ASSERT_TRUE(waitUntil([&] {
        const QList<View *> alerts = view_testing::findViews([](View *v) { return qobject_cast<SystemAlert *>(v); });
        alert = alerts.isEmpty() ? nullptr : qobject_cast<SystemAlert *>(alerts.last());
        return alert != nullptr;
    }));
    EXPECT_EQ(alert->message(), QStringLiteral("提交成功"));
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->buttons().first()->accessibilityLabel(), QStringLiteral("确定"));
    alert->press(0);
    // Confirming the toast must leave the form open; only the page's other button closes it.
    EXPECT_TRUE(form);

    web_testing::clickElement(*form->web(), QStringLiteral("close"));
    ASSERT_TRUE(waitUntil([&] { return !form; }));
}

// A tap on the dimmed margin closes the form; one on the page does not.
TEST_F(ServiceWebScreensTest, AMarginTapClosesTheForm)
{
    QPointer<HFormWebViewController> form = presentForm(serviceHost() + QStringLiteral("/form.html"));
    ASSERT_TRUE(shows(form->web(), QStringLiteral("满意度回访表单")));
    // Both taps are at the same height, so only the horizontal place differs: x 180 falls on the
    // page and x 10 on the margin.
    view_testing::tapAt(QPointF(180, 300));
    // A tap is handled as it comes: a dismissal would have begun by now.
    ASSERT_TRUE(form->appearsNow());
    EXPECT_TRUE(view_testing::isShown(form->web()));
    view_testing::tapAt(QPointF(10, 300));
    ASSERT_TRUE(waitUntil([&] { return !form; }));
}

// Forms and articles load http and https pages only; any other address
// leaves the page empty.
TEST_F(ServiceWebScreensTest, FormsAndArticlesLoadWebAddressesOnly)
{
    // The data and javascript addresses would put text on the page if they ran, which the
    // empty-text check would catch. The last entry is a null string, as when no address was given.
    const QStringList refused{QStringLiteral("file:///etc/passwd"), QStringLiteral("data:text/html,<p>data page</p>"),
                              QStringLiteral("javascript:document.write('script page')"),
                              QStringLiteral("ftp://127.0.0.1/form.html"), QString()};
    for (const QString &address : refused) {
        SCOPED_TRACE(address.toStdString());
        QPointer<HFormWebViewController> form = presentForm(address);
        auto *article = new HArticleWebViewController;
        article->setUrl(address);
        navigation->pushViewController(article, false);
        // A page asked for after them has loaded.
        auto *later = new HArticleWebViewController;
        later->setUrl(serviceHost() + QStringLiteral("/article.html"));
        navigation->pushViewController(later, false);
        ASSERT_TRUE(shows(later->webView(), QStringLiteral("客服文章正文")));
        // An untouched web view may report either no address or about:blank, so both count as not
        // loaded.
        for (WebView *web : {form->web(), article->webView()}) {
            EXPECT_TRUE(web->url().isEmpty() || web->url() == QUrl(QStringLiteral("about:blank")))
                << qPrintable(web->url().toString());
            EXPECT_TRUE(pageText(web).trimmed().isEmpty()) << qPrintable(pageText(web));
        }
        form->dismissViewController(false);
        navigation->popToRootViewController(false);
        // Both the dismissal and the pop must be over before the next round, which presents its
        // form from whatever controller is then on top. A size of 1 means only the root is left.
        ASSERT_TRUE(waitUntil([&] { return !form && navigation->viewControllers().size() == 1; }));
    }

    // The same article screen does load an http address, which shows that the empty pages above
    // come from the kind of address and not from the screen.
    auto *article = new HArticleWebViewController;
    article->setUrl(serviceHost() + QStringLiteral("/article.html"));
    navigation->pushViewController(article, false);
    ASSERT_TRUE(shows(article->webView(), QStringLiteral("客服文章正文")));
    ASSERT_TRUE(view_testing::tap(backButton()));
    ASSERT_TRUE(waitUntil([&] { return navigation->viewControllers().size() == 1; }));
}
