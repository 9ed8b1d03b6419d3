#pragma once
#include "Common/FatherViewController.h"

// The phone-binding form: its title and back button; the form itself
// comes with the account screens.
class setPhoneVC : public FatherViewController {
    Q_OBJECT
public:
    using FatherViewController::FatherViewController;

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;
};
