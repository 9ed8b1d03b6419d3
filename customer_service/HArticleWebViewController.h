#pragma once
#include "Common/FatherViewController.h"
#include "ui/web/WebAddress.h"

class WebView;

// An article page of a service message, below the navigation view with a
// back button. Only http and https pages load.
class HArticleWebViewController : public FatherViewController {
    Q_OBJECT
public:
    using FatherViewController::FatherViewController;
    ~HArticleWebViewController() override;

    QString url() const { return m_url; }
    // Set before the screen is shown.
    void setUrl(const QString &url) { m_url = url; }
    WebView *webView() const { return m_webView; }

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;

private:
    QString m_url;
    WebView *m_webView = nullptr;
    WebAddressesOnly m_webAddressesOnly;
};
