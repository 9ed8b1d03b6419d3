#pragma once
#include "Common/FatherViewController.h"

// The service chat over the app's own chat connection.
class KeFuViewController : public FatherViewController {
    Q_OBJECT
public:
    using FatherViewController::FatherViewController;

    bool isFromRegistView = false;  // opened from a registration panel

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;
};
