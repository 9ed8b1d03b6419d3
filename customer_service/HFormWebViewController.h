#pragma once
#include "Common/FatherViewController.h"
#include "ui/web/WebAddress.h"

class WebView;

// A form page the service desk sends in a message, floating over the chat
// on a dimmed margin; a tap on the margin closes it. Pages of the service
// host (the setting "customerServiceFormOrigin") find the object
// `bridgeName` on their window, with closeWindow(), showToast(text) and
// imToken(); other pages load without it. Only http and https pages load.
// Each form keeps its pages' cookies and cache in a store of its own, which
// goes with the form.
class HFormWebViewController : public FatherViewController {
    Q_OBJECT
public:
    using FatherViewController::FatherViewController;
    ~HFormWebViewController() override;

    static inline const QString bridgeName = QStringLiteral("serviceForm");

    QString url() const { return m_url; }
    // Set before the screen is shown.
    void setUrl(const QString &url) { m_url = url; }
    WebView *web() const { return m_web; }

    // What the page's scripts call on the bridge.
    void closeWindow();
    void showToast(const QString &text);
    QString imToken() const;

protected:
    void viewDidLoad() override;

private:
    QString m_url;
    WebView *m_web = nullptr;
    WebAddressesOnly m_webAddressesOnly;
};
