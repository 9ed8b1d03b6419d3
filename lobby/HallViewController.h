#pragma once
#include "Common/FatherViewController.h"

// The home tab root ("首页"). Start-up and every root rebuild make a new one.
class HallViewController : public FatherViewController {
    Q_OBJECT
public:
    using FatherViewController::FatherViewController;

protected:
    void viewDidLoad() override;
};
