#include "agency/ShareViewController.h"

#include "platform/views/NavigationController.h"

void ShareViewController::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavTitleImg(QStringLiteral("img_erweimafenxiang_zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));
}

void ShareViewController::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
