#pragma once
#include "Common/FatherViewController.h"

class AFHttpRequestManager;

// The recharge hub. As the root of tab 1 its `enterType` stays 0; 1 to 4
// tell from where it was pushed.
class RechargeVC : public FatherViewController {
    Q_OBJECT
public:
    explicit RechargeVC(QObject *parent = nullptr);

    int enterType = 0;

    // Shows the stored recharge notice ("czTitle", "czMsg") when there is one
    // and no overlay is open.
    void xianshimengban();
    // Asks the server for the payment channels.
    void getPayNumbType();
    // Opens and closes the recharge notice overlay of the tab root.
    void addLayerMask();
    void removeLayerMask();

private:
    AFHttpRequestManager *m_http;
};
