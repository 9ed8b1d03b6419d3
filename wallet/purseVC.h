#pragma once
#include "Common/FatherViewController.h"
#include "wallet/WithdrawalGate.h"

class AFHttpRequestManager;
class Button;
class Label;

// The wallet home: the balance and the buttons to recharge, to bind a bank
// card and to withdraw; the last two pass the withdrawal gate first. Its
// gate facts follow the latest replies and are asked again at every
// appearance.
class purseVC : public FatherViewController {
    Q_OBJECT
public:
    explicit purseVC(QObject *parent = nullptr);

    Label *amountLa = nullptr;
    Button *setCashBtn = nullptr;
    Button *bankBtn = nullptr;
    Button *getCashBtn = nullptr;

    const WithdrawalGate::Facts &gateFacts() const { return m_facts; }

    void setCashBtnClick();
    void bankBtnClick();
    void gettCashBtnClick();

    void getAmount();
    void isSetPayPassword();
    void getBankInformation();
    void isSetPhone();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void leftMenuBtnClick() override;

private:
    // Asks `url` and stores the text of the reply's `key` in `fact`.
    void askFact(const QString &url, const QString &key, std::optional<QString> WithdrawalGate::Facts::*fact);
    void layOut();

    AFHttpRequestManager *m_http;
    WithdrawalGate::Facts m_facts;
};
