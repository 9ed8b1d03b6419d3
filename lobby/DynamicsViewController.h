#pragma once
#include "Common/FatherViewController.h"

// The notices tab root ("动态"), made new at every root rebuild.
class DynamicsViewController : public FatherViewController {
    Q_OBJECT
public:
    using FatherViewController::FatherViewController;
};
