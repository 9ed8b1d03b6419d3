#pragma once
#include "account/AccountScreen.h"

#include <QJsonValue>
#include <QString>
#include <functional>

class AFHttpRequestManager;
class Button;
class CodeButton;
class Label;
class SubmitGuard;
class TextField;

// Password recovery, pushed from the sign-in pop-up: the user name, the
// bound number and an SMS code set a new login password. After a reset it
// runs its block with the user name whose password it reset, and closes on
// the alert's OK.
class FindPassVC : public AccountScreen {
    Q_OBJECT
public:
    explicit FindPassVC(QObject *parent = nullptr);

    void setUser1(std::function<void(const QString &userName)> block) { m_user1 = std::move(block); }
    const std::function<void(const QString &userName)> &user1() const { return m_user1; }

    TextField *userName = nullptr;
    TextField *phoneText = nullptr;
    TextField *yamText = nullptr;
    TextField *newpassText = nullptr;
    TextField *querenText = nullptr;
    Button *yzmBut = nullptr;
    Button *querenBut = nullptr;
    Label *tishiLab = nullptr;
    qreal topLine = 0;  // the form's top offset
    bool huoqu() const;
    CodeButton *codeButton() const { return m_code; }

    void textFieldDidChange(TextField *field);
    void getYanzhengma();
    void requestCAPTCHAWith(Button *button);
    void findPass();
    void activateButton();

protected:
    void viewDidLoad() override;

private:
    // The first failing check's text, or empty when the form may be sent.
    QString refusal() const;
    void codeAnswered(const QJsonValue &reply);
    void recoveryAnswered(const QJsonValue &reply, const QString &sentUserName);

    std::function<void(const QString &userName)> m_user1;
    AFHttpRequestManager *m_http;
    CodeButton *m_code = nullptr;
    SubmitGuard *m_guard = nullptr;
};
