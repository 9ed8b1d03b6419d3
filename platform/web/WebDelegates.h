#pragma once
#include <QString>
#include <QUrl>

class WebView;

// A request of a page to go somewhere, as the navigation delegate is asked.
struct WebNavigationAction {
    enum class Type { LinkActivated, Typed, FormSubmitted, BackForward, Reload, Redirect, Other };

    QUrl url;
    Type type = Type::Other;
    bool mainFrame = true;
    // True for a link or script that asked for a new window: the action has
    // no target frame.
    bool targetsNewWindow = false;
};

enum class WebNavigationPolicy { Allow, Cancel };

// Why a load failed: the engine's error code and domain, and its text.
struct WebError {
    int code = 0;
    QString domain;
    QString description;
};

// Decides where a web view may go and hears how its loads go. Every method
// has a default: allow, and do nothing.
class WebNavigationDelegate {
public:
    virtual ~WebNavigationDelegate() = default;
    virtual WebNavigationPolicy decidePolicyForNavigationAction(WebView &webView, const WebNavigationAction &action)
    {
        Q_UNUSED(webView); Q_UNUSED(action);
        return WebNavigationPolicy::Allow;
    }
    // A main-frame load has started.
    virtual void didStartProvisionalNavigation(WebView &webView) { Q_UNUSED(webView); }
    virtual void didFinishNavigation(WebView &webView) { Q_UNUSED(webView); }
    // A main-frame load failed, before or after the page came in.
    virtual void didFailNavigation(WebView &webView, const WebError &error)
    {
        Q_UNUSED(webView); Q_UNUSED(error);
    }
};

// Answers what a page asks of the app's user interface. By default a new
// window opens nowhere and alerts are not shown.
class WebUIDelegate {
public:
    virtual ~WebUIDelegate() = default;
    // An allowed new-window action: the view to load it in, or nullptr for none.
    // A delegate may load the address in `webView` itself and return nullptr.
    virtual WebView *createWebViewForNavigationAction(WebView &webView, const WebNavigationAction &action)
    {
        Q_UNUSED(webView); Q_UNUSED(action);
        return nullptr;
    }
    // A script's alert(); the page goes on once this returns.
    virtual void runJavaScriptAlertPanelWithMessage(WebView &webView, const QString &message)
    {
        Q_UNUSED(webView); Q_UNUSED(message);
    }
};
