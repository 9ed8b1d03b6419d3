#pragma once
#include "Common/FatherViewController.h"

#include <QUrl>

// The registration agreement page: "/wap/xy.html" on the image and page
// server, under a back button and the title image.
class RegistProtocolVC : public FatherViewController {
    Q_OBJECT
public:
    using FatherViewController::FatherViewController;

    // The page's address, taken from the server in use when the view loaded.
    QUrl pageUrl() const { return m_pageUrl; }

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;

private:
    QUrl m_pageUrl;
};
