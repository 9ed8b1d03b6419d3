#include "customer_service/HDMessageViewController.h"

#include "platform/views/NavigationController.h"

HDMessageViewController::HDMessageViewController(const QString &conversationChatter, QObject *parent)
    : FatherViewController(parent), m_chatter(conversationChatter)
{
}

void HDMessageViewController::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setTitle(QStringLiteral("客服"));
    setNavLeftMenuBtn(QStringLiteral("back"));
}

void HDMessageViewController::leftMenuBtnClick()
{
    if (navigationController())
        navigationController()->popViewController(true);
}
