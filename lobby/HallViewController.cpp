#include "lobby/HallViewController.h"

#include "platform/core/UserDefaults.h"

void HallViewController::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    // A registration whose welcome was never shown.
    const QString registered = QStringLiteral("注");
    if (UserDefaults::standard().stringForKey(registered) == QStringLiteral("注册"))
        UserDefaults::standard().removeObject(registered);
}
