#include "platform/web/testing/WebTesting.h"

#include "platform/web/WebView.h"
#include "tests/support/TestSupport.h"

#include <QWebEnginePage>
#include <memory>
#include <optional>

namespace web_testing {

QString pageText(WebView &webView)
{
    // Shared with the callback, which may come after a time-out.
    auto text = std::make_shared<std::optional<QString>>();
    webView.page()->toPlainText([text](const QString &shown) { *text = shown; });
    testing_support::waitUntil([text] { return text->has_value(); });
    return text->value_or(QString());
}

QVariant evaluate(WebView &webView, const QString &script)
{
    QObject context;
    std::optional<QVariant> result;
    webView.evaluateJavaScript(script, &context, [&result](const QVariant &value) { result = value; });
    testing_support::waitUntil([&result] { return result.has_value(); });
    return result.value_or(QVariant());
}

void clickElement(WebView &webView, const QString &id)
{
    evaluate(webView, QStringLiteral("document.getElementById('%1').click(); true").arg(id));
}

}  // namespace web_testing
