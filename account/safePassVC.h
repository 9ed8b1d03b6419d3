#pragma once
#include "account/AccountScreen.h"

#include <QJsonValue>
#include <QPointer>

class AFHttpRequestManager;
class Button;
class Label;
class SubmitGuard;
class TextField;

// Sets the first withdrawal password or changes the one set; which of the
// two is decided once, when the screen loads, from the member record's
// IsSetPass.
class safePassVC : public AccountScreen {
    Q_OBJECT
public:
    explicit safePassVC(QObject *parent = nullptr);

    bool queren = false;  // a password is set: the change mode
    TextField *safePassField = nullptr;
    TextField *nPassword = nullptr;
    TextField *confirmPass = nullptr;
    Label *yuanmiLab = nullptr;
    Label *nLab = nullptr;
    Label *confirmLab = nullptr;
    Label *stishiLab = nullptr;
    Button *setBtn = nullptr;
    // Offsets of the hint and of the button below the second row.
    qreal tishiLabTop = 0;
    qreal buttonTop = 0;

    void exeAction();
    void activateButton();

protected:
    void viewDidLoad() override;

private:
    void applyMode();
    QString normalImage() const;
    // The first failing check's text, or empty when the form may be sent.
    QString changeRefusal() const;
    QString firstSetRefusal() const;
    static void answered(const QPointer<safePassVC> &self, const QJsonValue &reply, bool changing);

    AFHttpRequestManager *m_http;
    SubmitGuard *m_guard = nullptr;
    qreal m_secondRowTop = 0;
};
