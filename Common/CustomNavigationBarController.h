#pragma once
#include "platform/views/NavigationController.h"
#include "platform/views/View.h"

#include <QImage>

// The navigation controller of each tab root. Its screens draw their own
// navigation view, so its bar stays hidden.
class CustomNavigationBarController : public NavigationController {
    Q_OBJECT
public:
    explicit CustomNavigationBarController(ViewController *root, QObject *parent = nullptr);

    // The picture of that name from the app package.
    static QImage imageNameStringToImage(const QString &imageName);
    // The bar's background: "img_sj_ding_bg" at the screen's width and 64
    // points high, drawn when asked for, since the bar never shows.
    QImage navigationBarBackgroundImage() const;
};
