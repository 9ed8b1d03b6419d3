#pragma once
#include "platform/web/WebView.h"
#include "platform/views/View.h"

class ProgressView;
class ZLCWebView;

// Told how the wrapper's loads go. Every method has an empty default.
class ZLCWebViewDelegate {
public:
    virtual ~ZLCWebViewDelegate() = default;
    virtual void zlcwebViewDidStartLoad(ZLCWebView &webView) { Q_UNUSED(webView); }
    // A navigation that stays in the app goes ahead; the answer is not consulted.
    virtual bool zlcwebViewShouldStartLoadWithURL(ZLCWebView &webView, const QUrl &url)
    {
        Q_UNUSED(webView); Q_UNUSED(url);
        return true;
    }
    virtual void zlcwebViewDidFinishLoadingURL(ZLCWebView &webView, const QUrl &url)
    {
        Q_UNUSED(webView); Q_UNUSED(url);
    }
    virtual void zlcwebViewDidFailToLoadURL(ZLCWebView &webView, const QUrl &url, const WebError &error)
    {
        Q_UNUSED(webView); Q_UNUSED(url); Q_UNUSED(error);
    }
};

// A web view with a thin load bar at its top that keeps pages asking for a
// new window in the same view and keeps the member in the app: links of
// other apps are not followed, except the payment app's start links, which
// the system opens; file addresses are never followed.
//
// The delegate is not owned; one that goes first clears itself.
class ZLCWebView : public View, public WebNavigationDelegate {
    Q_OBJECT
public:
    explicit ZLCWebView(const QRectF &frame = {}, QWidget *parent = nullptr);
    ~ZLCWebView() override;

    WebView *wkWebView() const { return m_wkWebView; }
    ProgressView *progressView() const { return m_progressView; }
    ZLCWebViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(ZLCWebViewDelegate *delegate) { m_delegate = delegate; }
    QColor tintColor() const { return m_tintColor; }
    // Colours the load bar; blue at first.
    void setTintColor(const QColor &color);

    void loadRequest(const QUrl &url);
    void loadURL(const QUrl &url) { loadRequest(url); }
    void loadURLString(const QString &urlString) { loadURL(QUrl(urlString)); }
    void loadHTMLString(const QString &html) { m_wkWebView->loadHTMLString(html); }

    bool isCanBack() const { return m_wkWebView->canGoBack(); }
    bool isCanGo() const { return m_wkWebView->canGoForward(); }
    void goback();
    void goOn();
    void refresh() { m_wkWebView->reload(); }

    // True unless the scheme is "http" or "https". Addresses keep their
    // scheme in lower case, so "HTTP://..." is a web address.
    static bool externalAppRequiredToOpenURL(const QUrl &url);

    WebNavigationPolicy decidePolicyForNavigationAction(WebView &webView, const WebNavigationAction &action) override;
    void didStartProvisionalNavigation(WebView &webView) override;
    void didFinishNavigation(WebView &webView) override;
    void didFailNavigation(WebView &webView, const WebError &error) override;

protected:
    void sizeChanged() override;

private:
    void estimatedProgressChanged(double progress);

    WebView *m_wkWebView;
    ProgressView *m_progressView;
    ZLCWebViewDelegate *m_delegate = nullptr;
    QColor m_tintColor;
};
