#pragma once
#include "Common/FatherViewController.h"

// The withdrawal-password screen: its title and back button; setting and
// changing the password come with the account screens.
class safePassVC : public FatherViewController {
    Q_OBJECT
public:
    using FatherViewController::FatherViewController;

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;
};
