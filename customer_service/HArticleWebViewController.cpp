/*
 * Shows one web page under the navigation bar and pops itself on the back button. The address has
 * to be set before viewDidLoad, which reads it once; a later setUrl does not reload the page.
 */
#include "customer_service/HArticleWebViewController.h"

#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/web/WebView.h"

HArticleWebViewController::~HArticleWebViewController()
{
    // The delegate is a member that ends with this object, so the web view must drop its pointer
    // first. The web view is null if the view never loaded.
    if (m_webView)
        m_webView->setNavigationDelegate(nullptr);
}

void HArticleWebViewController::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavLeftMenuBtn(QStringLiteral("back"));
    const qreal top = contentTop();
    m_webView = new WebView(QRectF(0, top, Screen::width(), Screen::height() - top));
    // Set before loadRequest so that the first page already passes through the delegate.
    m_webView->setNavigationDelegate(&m_webAddressesOnly);
    view()->addSubview(m_webView);
    m_webView->loadRequest(webAddressOf(m_url));
}

void HArticleWebViewController::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
