/*
 * Shows a web form in a panel over a half-transparent background and lets the page call back into
 * the app. viewDidLoad sets up the web view, its navigation filter and its script bridge before it
 * loads the address. Both the page's closeWindow() and a tap outside the panel dismiss the screen.
 */
#include "customer_service/HFormWebViewController.h"

#include "Common/AppSettings.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/outside/CustomerServiceClient.h"
#include "platform/views/Color.h"
#include "platform/views/ImageView.h"
#include "platform/views/Screen.h"
#include "platform/views/SystemAlert.h"
#include "platform/views/TapGesture.h"
#include "platform/web/WebView.h"

HFormWebViewController::~HFormWebViewController()
{
    // The delegate is a member of this screen, so the web view must not keep a pointer to it.
    // m_web is null if the view was never loaded.
    if (m_web)
        m_web->setNavigationDelegate(nullptr);
}

void HFormWebViewController::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    // The form floats over the chat: neither the base's background nor its navigation view shows.
    backGroundView()->setHidden(true);
    navigationView()->setHidden(true);
    view()->setBackgroundColor(Color::rgb(0, 0, 0, 0.5));

    // Leaves 20 at each side and 40 above and below: a screen 400 wide gives a panel of 360.
    m_web = new WebView(QRectF(20, 40, Screen::width() - 40, Screen::height() - 80), WebStore::Own);
    m_web->setNavigationDelegate(&m_webAddressesOnly);
    m_web->setScriptBridge({bridgeName, QUrl(AppSettings::value(QStringLiteral("customerServiceFormOrigin"))),
                            [this] { closeWindow(); }, [this](const QString &text) { showToast(text); },
                            [this] { return imToken(); }});
    view()->addSubview(m_web);

    auto *marginTap = new TapGesture([this](GestureRecognizer &) { dismissViewController(true); });
    // Takes only touches that land on the root view itself, so taps inside the form do not close
    // it.
    marginTap->setShouldReceiveTouch([this](GestureRecognizer &, View &touched) { return &touched == view(); });
    view()->addGestureRecognizer(marginTap);

    m_web->loadRequest(webAddressOf(m_url));
}

void HFormWebViewController::closeWindow() { dismissViewController(true); }

void HFormWebViewController::showToast(const QString &text)
{
    SystemAlert::show(QString(), text, {LocalizedStrings::text(QStringLiteral("ok"))});
}

QString HFormWebViewController::imToken() const { return CustomerServiceClient::shared().accessToken(); }
