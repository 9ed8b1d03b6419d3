#include "ui/web/WebAddress.h"

bool isWebAddress(const QUrl &url)
{
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    return url.isValid() && web && !url.host().isEmpty();
}

QUrl webAddressOf(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return isWebAddress(url) ? url : QUrl();
}

WebNavigationPolicy WebAddressesOnly::decidePolicyForNavigationAction(WebView &, const WebNavigationAction &action)
{
    return !action.mainFrame || isWebAddress(action.url) ? WebNavigationPolicy::Allow : WebNavigationPolicy::Cancel;
}
