#pragma once
#include <QString>
#include <QVariant>

class WebView;

// Helpers for tests of web pages: read what a page shows and act in it,
// waiting for the engine's answer.
namespace web_testing {

// The page's text as the member reads it (scripts on or off).
QString pageText(WebView &webView);
// The result of `script` in the page (JavaScript on); invalid after a time-out.
QVariant evaluate(WebView &webView, const QString &script);
// Clicks the element with the id `id` through a script.
void clickElement(WebView &webView, const QString &id);

}  // namespace web_testing
