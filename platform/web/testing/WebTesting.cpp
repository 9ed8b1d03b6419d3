/*
 * Turns the view's callbacks into return values by running the event loop until an answer fills
 * the optional or the time-out passes.
 */
#include "platform/web/testing/WebTesting.h"

#include "platform/web/WebView.h"

#include <QTest>
#include <optional>

namespace web_testing {

namespace {

constexpr int answerTimeoutMs = 15000;

}  // namespace

QString pageText(WebView &webView)
{
    // Ends with this function, so an answer after the time-out is dropped and does not write to
    // the vanished `text`.
    QObject context;
    std::optional<QString> text;
    webView.readPlainText(&context, [&text](const QString &shown) { text = shown; });
    (void)QTest::qWaitFor([&text] { return text.has_value(); }, answerTimeoutMs);
    return text.value_or(QString());
}

QVariant evaluate(WebView &webView, const QString &script)
{
    QObject context;
    std::optional<QVariant> result;
    webView.evaluateJavaScript(script, &context, [&result](const QVariant &value) { result = value; });
    (void)QTest::qWaitFor([&result] { return result.has_value(); }, answerTimeoutMs);
    return result.value_or(QVariant());
}

void clickElement(WebView &webView, const QString &id)
{
    // The id goes in unescaped, so it must hold no single quote.
    evaluate(webView, QStringLiteral("document.getElementById('%1').click(); true").arg(id));
}

}  // namespace web_testing
