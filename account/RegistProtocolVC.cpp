#include "account/RegistProtocolVC.h"

#include "Common/GetIPUtil.h"
#include "platform/views/NavigationController.h"

void RegistProtocolVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavLeftMenuBtn(QStringLiteral("back"));
    setNavTitleImg(QStringLiteral("img_zhucexieyi_zi"));
    m_pageUrl = QUrl(QStringLiteral("%1/wap/xy.html").arg(GetIPUtil::getImgIP()));
    // SEAM(web view): a web view at (0, 64), 88 on the tall screen, screen
    // wide and screen height - 64 high, scaling pages to fit, loads m_pageUrl
    // once the web view is on main.
}

void RegistProtocolVC::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
