#pragma once
#include "Common/FatherViewController.h"

class WebView;

// The agent agreement: "/wap/agree.aspx" of the image and page server,
// loaded with a plain request, under the title image and a back button.
class ProtocolDele : public FatherViewController {
    Q_OBJECT
public:
    using FatherViewController::FatherViewController;

    WebView *webView() const { return m_webView; }

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;

private:
    WebView *m_webView = nullptr;
};
