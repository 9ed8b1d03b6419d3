#pragma once
#include "Common/FatherViewController.h"

// The end of a failed online recharge; both of its back buttons return to
// the payment page, where the member may ask again.
class PayFailViewController : public FatherViewController {
    Q_OBJECT
public:
    using FatherViewController::FatherViewController;

    void goBackBtnClick();

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;
};
