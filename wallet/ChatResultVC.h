#pragma once
#include "Common/FatherViewController.h"

#include <QString>

class Button;
class Label;

// The end of a paid online recharge: the amount paid and a done button that
// opens the online records. Back returns to the root of the stack.
class ChatResultVC : public FatherViewController {
    Q_OBJECT
public:
    using FatherViewController::FatherViewController;

    // "充值金额 %@ 元" with the amount as typed; set before the push.
    QString moneyStr;

    Label *czMoney = nullptr;
    Label *czResult = nullptr;
    Button *wanchengBut = nullptr;
    qreal topLine1 = 80;
    qreal topLine2 = 78;

    void wanchengAction();

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;
};
