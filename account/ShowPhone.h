#pragma once
#include "account/AccountScreen.h"

class Button;
class Label;

// Shows the mobile number already bound; its button and the back button close it.
class ShowPhone : public AccountScreen {
    Q_OBJECT
public:
    using AccountScreen::AccountScreen;

    // Set before the push.
    void setPhoneStr(const QString &phoneStr) { m_phoneStr = phoneStr; }
    const QString &phoneStr() const { return m_phoneStr; }
    Label *phone = nullptr;
    Button *quedingBtn = nullptr;

    void queding() { popScreen(); }

protected:
    void viewDidLoad() override;

private:
    QString m_phoneStr;
};
