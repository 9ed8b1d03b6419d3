#pragma once
#include "ui/web/ZLCWebView.h"
#include "platform/views/ViewController.h"

class ProgressHud;

// A full-screen page that shows one address in a wrapper, covers each load
// with a progress HUD and answers the page's script alerts.
class WebZELKVC : public ViewController, public ZLCWebViewDelegate, public WebUIDelegate {
    Q_OBJECT
public:
    explicit WebZELKVC(QObject *parent = nullptr);
    ~WebZELKVC() override;

    QString url() const { return m_url; }
    // Before the screen is shown.
    void setUrl(const QString &url) { m_url = url; }
    ZLCWebView *myWebView() const { return m_myWebView; }
    // One HUD, made at the first load and shown again at each later one.
    ProgressHud *hud() const { return m_hud; }

    void zlcwebViewDidStartLoad(ZLCWebView &webView) override;
    void zlcwebViewDidFinishLoadingURL(ZLCWebView &webView, const QUrl &url) override;
    void zlcwebViewDidFailToLoadURL(ZLCWebView &webView, const QUrl &url, const WebError &error) override;
    WebView *createWebViewForNavigationAction(WebView &webView, const WebNavigationAction &action) override;
    void runJavaScriptAlertPanelWithMessage(WebView &webView, const QString &message) override;

protected:
    void viewDidLoad() override;

private:
    void endLoad(const QString &text);

    QString m_url;
    ZLCWebView *m_myWebView = nullptr;
    ProgressHud *m_hud = nullptr;
};
