#pragma once
#include "Common/FatherViewController.h"
#include "wallet/WithdrawalGate.h"

class AFHttpRequestManager;
class Button;

// Settings of the member tab: bank card and withdrawal password behind the
// first steps of the withdrawal gate, login password, phone binding or the
// bound number, clearing the app's caches, and the member's own sign-out.
// It asks whether a phone is bound and a withdrawal password set each time
// it is shown.
class setUpVC : public FatherViewController {
    Q_OBJECT
public:
    explicit setUpVC(QObject *parent = nullptr);

    // The gate's facts: "state" of the phone state, "flag" of the password flag.
    const WithdrawalGate::Facts &gateFacts() const { return m_facts; }

    void bankBtnClick();
    void alterPassBtnCllick();
    void safePass();
    void phoneBtnClick();
    void clearBtnClick(Button *button);
    void logout();

    void isSetPayPassword();
    void isSetPhone();
    // Sends the sign-out with the signed-in member's id and headers.
    void logoutWithUser();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void leftMenuBtnClick() override;

private:
    void layOut();

    AFHttpRequestManager *m_http;
    WithdrawalGate::Facts m_facts;
};
