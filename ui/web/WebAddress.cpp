/*
 * Turns text into a web address or an empty one, and holds main-frame navigations to the same
 * test.
 */
#include "ui/web/WebAddress.h"

QUrl webAddressOf(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return isWebAddress(url) ? url : QUrl();
}

WebNavigationPolicy WebAddressesOnly::decidePolicyForNavigationAction(WebView &, const WebNavigationAction &action)
{
    // Navigations in subframes pass whatever their address.
    return !action.mainFrame || isWebAddress(action.url) ? WebNavigationPolicy::Allow : WebNavigationPolicy::Cancel;
}
