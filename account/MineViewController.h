#pragma once
#include "Common/FatherViewController.h"

// The member-page tab root ("我的"), made new at every root rebuild.
class MineViewController : public FatherViewController {
    Q_OBJECT
public:
    using FatherViewController::FatherViewController;
};
