#pragma once
#include "platform/core/WebAddress.h"
#include "platform/web/WebDelegates.h"

#include <QString>
#include <QUrl>

// `text` as an http or https address with a host, or an empty address.
QUrl webAddressOf(const QString &text);

// Keeps a view's page to web addresses: a main-frame navigation anywhere
// else is cancelled.
class WebAddressesOnly : public WebNavigationDelegate {
public:
    WebNavigationPolicy decidePolicyForNavigationAction(WebView &webView, const WebNavigationAction &action) override;
};
