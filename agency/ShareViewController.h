#pragma once
#include "Common/FatherViewController.h"

// The invitation and sharing screen, so far its title and back button;
// opened without a signed-in member.
class ShareViewController : public FatherViewController {
    Q_OBJECT
public:
    using FatherViewController::FatherViewController;

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;
};
