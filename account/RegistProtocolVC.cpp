/*
 * Builds the agreement screen when its view loads: the back button and title image first, then a
 * web view below the bar that starts loading at once. A tap on back pops the screen.
 */
#include "account/RegistProtocolVC.h"

#include "Common/GetIPUtil.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/web/WebView.h"

void RegistProtocolVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavLeftMenuBtn(QStringLiteral("back"));
    setNavTitleImg(QStringLiteral("img_zhucexieyi_zi"));
    const qreal top = Screen::isTallScreen() ? 88 : 64;
    m_webView = new WebView(QRectF(0, top, Screen::width(), Screen::height() - 64));
    m_webView->setScalesPageToFit(true);
    view()->addSubview(m_webView);
    m_webView->loadRequest(QUrl(QStringLiteral("%1/wap/xy.html").arg(GetIPUtil::getImgIP())));
}

void RegistProtocolVC::leftMenuBtnClick()
{
    // With no navigation controller there is nothing to pop, and the tap does nothing.
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
