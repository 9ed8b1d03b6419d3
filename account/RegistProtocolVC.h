#pragma once
#include "Common/FatherViewController.h"

class WebView;

// The registration agreement page: "/wap/xy.html" on the image and page
// server, under a back button and the title image.
class RegistProtocolVC : public FatherViewController {
    Q_OBJECT
public:
    using FatherViewController::FatherViewController;

    // The page, loaded once, from the server in use when the view loaded.
    WebView *webView() const { return m_webView; }

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;

private:
    WebView *m_webView = nullptr;
};
