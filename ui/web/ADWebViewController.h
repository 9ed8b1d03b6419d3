#pragma once
#include "platform/web/WebDelegates.h"
#include "platform/views/ViewController.h"

#include <QUrl>

class Label;

// The advert page: a strip with a back button and the page's title over one
// web address. Only web addresses (http, https) are shown; any other text
// leaves the page empty.
class ADWebViewController : public ViewController, public WebNavigationDelegate {
    Q_OBJECT
public:
    // initWithUrl
    explicit ADWebViewController(const QString &url, QObject *parent = nullptr);
    ~ADWebViewController() override;

    QUrl webUrl() const { return m_webUrl; }
    Label *titleLab() const { return m_titleLab; }
    WebView *webView() const { return m_webView; }

    // Pops the screen, animated.
    void leftMenuBtnClick();

    // A page may not go to a file; the title is read at each finished load.
    WebNavigationPolicy decidePolicyForNavigationAction(WebView &webView, const WebNavigationAction &action) override;
    void didFinishNavigation(WebView &webView) override;

protected:
    void viewDidLoad() override;

private:
    QUrl m_webUrl;
    Label *m_titleLab = nullptr;
    WebView *m_webView = nullptr;
};
