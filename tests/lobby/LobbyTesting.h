#pragma once
#include "Common/AppState.h"
#include "Common/TabBarRoot.h"
#include "platform/views/Label.h"

#include <QPointer>

// A tab root that holds only the third tab's badge, hidden, as the app's root.
class BadgeTabRoot : public TabBarRoot {
public:
    BadgeTabRoot()
    {
        numberLab = new Label(QRectF(0, 0, 8, 8), view());
        numberLab->setHidden(true);
        AppState::shared()->customTabBar = this;
    }
    int selectedIndex() const override { return 2; }
    bool badgeShown() const { return !numberLab->isHidden(); }
};
