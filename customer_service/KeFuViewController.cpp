#include "customer_service/KeFuViewController.h"

#include "platform/views/NavigationController.h"

void KeFuViewController::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setTitle(QStringLiteral("客服"));
    setNavLeftMenuBtn(QStringLiteral("back"));
}

void KeFuViewController::leftMenuBtnClick()
{
    if (presentingViewController())
        dismissViewController(true);
    else if (navigationController())
        navigationController()->popViewController(true);
}
