#pragma once
#include "account/AccountScreen.h"

#include <QJsonValue>
#include <QPointer>

class AFHttpRequestManager;
class Button;
class CodeButton;
class Label;
class SubmitGuard;
class TextField;

// Binds a mobile number with an SMS code: the number asks for the code,
// whose reply starts the 120-second countdown; the bind sends the number
// and the code as they stand and stores the number that was sent.
class setPhoneVC : public AccountScreen {
    Q_OBJECT
public:
    explicit setPhoneVC(QObject *parent = nullptr);

    TextField *setPhoneField = nullptr;
    TextField *yanzhengmaText = nullptr;
    Button *yanzhengButon = nullptr;
    Label *tishiLab = nullptr;
    Button *bindButton = nullptr;
    bool huoqu() const;
    CodeButton *codeButton() const { return m_code; }

    void textFieldDidChange(TextField *field);
    void yanzhengma();
    void requestCAPTCHAWith(Button *button);
    void bindingPhone();
    void activateButton();

protected:
    void viewDidLoad() override;

private:
    static void bindAnswered(const QPointer<setPhoneVC> &self, const QJsonValue &reply, const QString &sentNumber);

    AFHttpRequestManager *m_http;
    CodeButton *m_code = nullptr;
    SubmitGuard *m_guard = nullptr;
};
