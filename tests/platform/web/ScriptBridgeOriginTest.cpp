#include "platform/web/engine/ScriptBridge.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWebEnginePage>

using testing_support::waitUntil;

namespace {

// The app's own check of each call, reached without the scripts' check in
// front of it: only a page of the origin's scheme, host and port gets the
// token or is heard.
TEST(ScriptBridgeOrigin, OnlyAPageOfTheOriginsSchemeHostAndPortIsAnswered)
{
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    FakeOperator server;
    ASSERT_TRUE(server.listen());
    server.serveFile(QStringLiteral("/form.html"), QByteArrayLiteral("<title>Form</title>"), "text/html");
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(server.imagePort());
    int closes = 0;
    QStringList toasts;
    QWebEnginePage page;
    ScriptBridge bridge(page, {QStringLiteral("formBridge"), QUrl(origin), [&] { ++closes; },
                               [&](const QString &text) { toasts << text; },
                               [] { return QStringLiteral("im-token-7f3a"); }});

    struct Case {
        QString address;
        bool answered;
        bool asText = false;  // the page given as text under the address, which no server here serves
    };
    const QList<Case> cases{
        {origin + QStringLiteral("/form.html"), true},
        {QStringLiteral("http://127.0.0.1:%1/form.html").arg(server.apiPort()), false},  // another port
        {QStringLiteral("https://127.0.0.1:%1/form.html").arg(server.imagePort()), false, true},  // another scheme
        {QStringLiteral("http://localhost:%1/form.html").arg(server.imagePort()), false},  // another host
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        QSignalSpy ended(&page, &QWebEnginePage::loadFinished);
        if (c.asText)
            page.setHtml(QStringLiteral("<title>Form</title>"), QUrl(c.address));
        else
            page.load(QUrl(c.address));
        ASSERT_TRUE(waitUntil([&] { return !ended.isEmpty(); }, 15000));
        ASSERT_EQ(page.url(), QUrl(c.address));
        EXPECT_EQ(bridge.imToken(), c.answered ? QStringLiteral("im-token-7f3a") : QString());
        closes = 0;
        toasts.clear();
        bridge.showToast(QStringLiteral("hello"));
        bridge.closeWindow();
        EXPECT_EQ(closes, c.answered ? 1 : 0);
        EXPECT_EQ(toasts, c.answered ? QStringList{QStringLiteral("hello")} : QStringList());
    }
}

}  // namespace
