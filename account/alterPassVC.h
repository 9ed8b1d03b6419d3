#pragma once
#include "account/AccountScreen.h"

#include <QJsonValue>
#include <QPointer>

class Button;
class Label;
class SubmitGuard;
class TextField;

// Changes the login password: the old one is checked against the member
// record before anything is sent; the record takes the new password once
// the server says "修改成功".
class alterPassVC : public AccountScreen {
    Q_OBJECT
public:
    using AccountScreen::AccountScreen;

    TextField *oldPassField = nullptr;
    TextField *NPassField = nullptr;
    TextField *confirmPassField = nullptr;
    Button *setBtn = nullptr;
    Label *soureLab = nullptr;

    void alterAction();
    // The server's text in a "提示" alert whose OK gives the button back.
    void updateForUI(const QString &message);
    void activateButton();

protected:
    void viewDidLoad() override;

private:
    void refuse(const QString &message);
    static void changeAnswered(const QPointer<alterPassVC> &self, const QJsonValue &reply, const QString &sentPassword);

    SubmitGuard *m_guard = nullptr;
};
