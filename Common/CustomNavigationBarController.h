#pragma once
#include "platform/views/NavigationController.h"
#include "platform/views/View.h"

// The navigation controller of each tab root. Its screens draw their own
// navigation view, so it shows no bar of its own.
class CustomNavigationBarController : public NavigationController {
    Q_OBJECT
public:
    explicit CustomNavigationBarController(ViewController *root, QObject *parent = nullptr);
};
