/*
 * Builds the agreement screen as its view loads: the base screen is set up first, then the title
 * image and back button, then a web view below the navigation bar that starts loading the page
 * straight away.
 */
#include "agency/ProtocolDele.h"

#include "Common/GetIPUtil.h"
#include "platform/views/Color.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/web/WebView.h"

void ProtocolDele::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavTitleImg(QStringLiteral("img_dailixieyi_zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));
    const qreal top = Screen::isTallScreen() ? 88 : 64;
    m_webView = new WebView(QRectF(0, top, Screen::width(), Screen::height() - 64));
    m_webView->setScalesPageToFit(true);
    m_webView->setPageBackgroundColor(Color::clear());
    view()->addSubview(m_webView);
    m_webView->loadRequest(QUrl(QStringLiteral("%1/wap/agree.aspx").arg(GetIPUtil::getImgIP())));
}

void ProtocolDele::leftMenuBtnClick()
{
    // A screen shown outside a navigation controller has nothing to pop, so the tap then does
    // nothing.
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
