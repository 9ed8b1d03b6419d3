#include "app/AppDelegate.h"

AppDelegate *AppDelegate::shared()
{
    static AppDelegate *delegate = new AppDelegate;
    return delegate;
}

void AppDelegate::goMainTabbarVC() {}

void AppDelegate::affirmGogin() { goMainTabbarVC(); }
