#pragma once
#include "account/AccountScreen.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

class Button;
class Label;
class TextField;

// Edits the member's nickname and signature (at most 20 UTF-16 units) and
// posts both; on the server's yes the member record keeps what was sent.
class alertInfoVC : public AccountScreen {
    Q_OBJECT
public:
    static constexpr int signatureUnits = 20;

    using AccountScreen::AccountScreen;

    TextField *nameFeild = nullptr;
    TextField *speakField = nullptr;
    Button *alterBtn = nullptr;
    Label *nick_name = nullptr;  // the member's user name
    Label *soureLab = nullptr;

    void alterBtnClick();
    void textFieldDidChange(TextField *field);
    // The server's text in a "提示" alert: "修改成功" closes the screen on OK,
    // any other text gives the button back.
    void updateForUI(const QString &message);
    static void textFieldLeftInterVal(TextField *field);

protected:
    void viewDidLoad() override;

private:
    void refuse(const QString &message);
    void restoreButton();
    static void changeAnswered(const QPointer<alertInfoVC> &self, const QByteArray &body, const QString &sentNickName,
                               const QString &sentSignature);
};
