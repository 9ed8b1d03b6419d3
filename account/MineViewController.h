#pragma once
#include "app/FatherViewController.h"

// The member-page tab root ("我的"), made new at every root rebuild.
class MineViewController : public FatherViewController {
    Q_OBJECT
public:
    using FatherViewController::FatherViewController;
};
