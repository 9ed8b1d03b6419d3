#include "account/safePassVC.h"

#include "platform/views/NavigationController.h"

void safePassVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavTitleImg(QStringLiteral("img_tixianmima_zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));
}

void safePassVC::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
