#pragma once
#include "Common/FatherViewController.h"
#include "wallet/WithdrawAmount.h"

#include <QJsonObject>
#include <QPointer>

class AFHttpRequestManager;
class ScrollView;
class SubmitGuard;
class TextField;
class withdrawCashView;

// The withdrawal form: a whole number of at least 100 to the bound card,
// confirmed with the withdrawal password. It shows the card, the balance,
// the free withdrawals and the fee rate, each asked once when it loads.
class withdrawCashVC : public FatherViewController {
    Q_OBJECT
public:
    explicit withdrawCashVC(QObject *parent = nullptr);

    withdrawCashView *tixianView = nullptr;
    ScrollView *scrollView = nullptr;
    const ExactBalance &getmoney() const { return m_balance; }

    void getBankInformation();
    void getAmount();
    void getTixianNumb();
    void updataWithDict(const QJsonObject &dict);

    void confirmBtnClick();
    void addBankBtnClick();
    void textFieldDidChange(TextField *field);
    bool textFieldShouldBeginEditing(TextField *field);
    void textFieldDidEndEditing(TextField *field);
    bool textFieldShouldReturn();
    void OnTouchViewHideKeyBoard();
    void resume();

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;

private:
    void setUpFields();
    void hideKeyboard();
    static void drawmoneyAnswered(const QPointer<withdrawCashVC> &self, const QJsonValue &reply);
    static void showTip(const QString &text, std::function<void()> ok = {});

    AFHttpRequestManager *m_http;
    SubmitGuard *m_guard = nullptr;
    ExactBalance m_balance;
};
