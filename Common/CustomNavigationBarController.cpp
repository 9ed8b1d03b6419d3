#include "Common/CustomNavigationBarController.h"

CustomNavigationBarController::CustomNavigationBarController(ViewController *root, QObject *parent)
    : NavigationController(root, parent)
{
    setNavigationBarHidden(true);
}
