#include "account/setPhoneVC.h"

#include "platform/views/NavigationController.h"

void setPhoneVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavTitleImg(QStringLiteral("shoujibangding-zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));
}

void setPhoneVC::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
