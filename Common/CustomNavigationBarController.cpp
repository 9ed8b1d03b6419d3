/*
 * Hides the system bar as soon as the controller is built, and makes the bar's background by
 * looking a picture up by name and stretching it to the screen's width.
 */
#include "Common/CustomNavigationBarController.h"

#include "Common/ImageScale.h"
#include "platform/views/Images.h"
#include "platform/views/Screen.h"

CustomNavigationBarController::CustomNavigationBarController(ViewController *root, QObject *parent)
    : NavigationController(root, parent)
{
    setNavigationBarHidden(true);
}

QImage CustomNavigationBarController::navigationBarBackgroundImage() const
{
    return scaleToSize(imageNameStringToImage(QStringLiteral("img_sj_ding_bg")), QSizeF(Screen::width(), 64));
}

QImage CustomNavigationBarController::imageNameStringToImage(const QString &imageName)
{
    return Images::named(imageName);
}
