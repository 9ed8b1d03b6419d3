#include "account/FindPassVC.h"

#include "platform/views/NavigationController.h"

void FindPassVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavLeftMenuBtn(QStringLiteral("back"));
}

void FindPassVC::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
