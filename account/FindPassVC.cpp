/*
 * Builds the password recovery form and runs its two requests. The first asks for a code once the
 * phone number fits its pattern, and leaves the code button's state to the CodeButton. The second
 * sends the form after refusal() finds nothing to object to, with the confirm button held by the
 * SubmitGuard meanwhile. Both helpers wrap views made in viewDidLoad, so the other methods need it
 * to have run first.
 */
#include "account/FindPassVC.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/Common.h"
#include "account/AccountApi.h"
#include "account/CodeButton.h"
#include "account/FieldPatterns.h"
#include "platform/core/Strings.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "ui/SubmitGuard.h"
#include "ui/UncertainOutcome.h"

#include <QJsonObject>

FindPassVC::FindPassVC(QObject *parent) : AccountScreen(parent), m_http(new AFHttpRequestManager(this)) {}

bool FindPassVC::huoqu() const { return m_code->huoqu(); }

void FindPassVC::viewDidLoad()
{
    AccountScreen::viewDidLoad();
    setNavTitleImg(QStringLiteral("img_zhaohuimima_zi"));
    topLine = Screen::height() >= 812 ? 164 : 140;
    // The running offset starts at 124 on screens at least 812 high and at 100 on shorter ones,
    // then grows by rowPitch for each row.
    qreal y = topLine - 40;
    addCaption(y, QStringLiteral("用户名"));
    userName = addField(y, QStringLiteral("请输入用户名"));
    y += rowPitch;
    addCaption(y, QStringLiteral("手机号"));
    phoneText = addField(y, QStringLiteral("请输入绑定的手机号"));
    phoneText->setKeyboardType(TextField::KeyboardType::PhonePad);
    y += rowPitch;
    addCaption(y, QStringLiteral("验证码"));
    yamText = addField(y, QStringLiteral("请输入验证码"));
    yamText->setKeyboardType(TextField::KeyboardType::NumberPad);
    yzmBut = addCodeButton(yamText);
    // Takes the button and both fields, so it comes after all three are made; the text callbacks
    // set next go straight to it.
    m_code = new CodeButton(yzmBut, phoneText, yamText);
    for (TextField *field : {phoneText, yamText})
        field->setTextDidChange([this, field] { textFieldDidChange(field); });
    yzmBut->setAction([this] { getYanzhengma(); });
    y += rowPitch;
    addCaption(y, QStringLiteral("新密码"));
    newpassText = addField(y, QStringLiteral("6~12位字母或数字"));
    newpassText->setSecureTextEntry(true);
    y += rowPitch;
    addCaption(y, QStringLiteral("确认密码"));
    querenText = addField(y, QStringLiteral("请再次输入新密码"));
    querenText->setSecureTextEntry(true);
    y += rowPitch;
    tishiLab = new Label(QRectF(15, y, Screen::width() - 30, 20));
    tishiLab->setFont(Font::system(13));
    tishiLab->setTextColor(Color::rgb(217, 32, 48));
    tishiLab->setTextAlignment(Qt::AlignHCenter);
    tishiLab->setHidden(true);
    view()->addSubview(tishiLab);
    querenBut = addWideButton(y + 30, QStringLiteral("img_xgzl_queding"), QStringLiteral("img_xgzl_queding_an"));
    querenBut->setAccessibleName(QStringLiteral("确定"));
    // The guard wraps the finished button; findPass holds it through this object, so it must exist
    // before a tap can arrive.
    m_guard = new SubmitGuard(querenBut);
    querenBut->setAction([this] { findPass(); });
}

void FindPassVC::textFieldDidChange(TextField *field) { m_code->textFieldDidChange(field); }

void FindPassVC::getYanzhengma()
{
    // Taps are shut off before the number is looked at. A refused number switches them on again
    // here; a good one leaves the button to m_code.
    yzmBut->setUserInteractionEnabled(false);
    if (!FieldPatterns::mobileNumber(phoneText->text())) {
        Common::showAlert(QStringLiteral("手机号格式不对"));
        yzmBut->setUserInteractionEnabled(true);
        return;
    }
    requestCAPTCHAWith(yzmBut);
}

void FindPassVC::requestCAPTCHAWith(Button *)
{
    view()->endEditing();
    // Each way the request can end must close this state: codeAnswered starts the countdown or
    // reports failure, and the error block reports failure.
    m_code->beginSending();
    m_http->httpGetOnce(AccountApi::veryPassword(userName->text(), phoneText->text()), {}, this,
                           [this](const QJsonValue &reply) { codeAnswered(reply); },
                           [this](const QString &) { m_code->sendingFailed(); });
}

void FindPassVC::codeAnswered(const QJsonValue &reply)
{
    const QJsonObject answer = reply.toObject();
    // The server's message is shown for success and refusal alike; only the flag decides whether
    // the countdown starts.
    Common::showAlert(Strings::textForm(answer.value(QStringLiteral("msg"))));
    if (Strings::textForm(answer.value(QStringLiteral("flag"))) == QLatin1String("1"))
        m_code->startCountdown();
    else
        m_code->sendingFailed();
}

QString FindPassVC::refusal() const
{
    // The confirmation field is not in this list. Left empty, it is caught by the comparison
    // below: "abc123" against "" gives the mismatch text.
    for (const TextField *field : {phoneText, yamText, newpassText, userName})
        if (field->text().isEmpty())
            return QStringLiteral("请填写完整信息");
    if (!FieldPatterns::sixToTwelveLettersOrDigits(userName->text()))
        return QStringLiteral("用户名格式不正确");
    if (!FieldPatterns::mobileNumber(phoneText->text()))
        return QStringLiteral("手机号格式不正确");
    if (!FieldPatterns::sixToTwelveLettersOrDigits(newpassText->text()))
        return QStringLiteral("新密码格式不正确");
    if (newpassText->text() != querenText->text())
        return QStringLiteral("新密码不一致");
    // digitsOnly passes an empty text, but an empty code was already turned away by the loop
    // above.
    if (!FieldPatterns::digitsOnly(yamText->text()))
        return QStringLiteral("验证码格式不正确");
    return {};
}

void FindPassVC::findPass()
{
    const QString refused = refusal();
    if (!refused.isEmpty()) {
        tishiLab->setText(refused);
        tishiLab->setHidden(false);
        return;
    }
    view()->endEditing();
    tishiLab->setHidden(true);
    tishiLab->setText(QString());
    // Held only after the checks pass, since a refused form returns without a request whose answer
    // would release the button.
    m_guard->hold(QStringLiteral("img_xgzl_queding_hui"), QStringLiteral("img_xgzl_queding"));
    // Copied now because the field can be edited while the request is out; the block must get the
    // name that was sent.
    const QString name = userName->text();
    m_http->httpGetOnce(AccountApi::findPassword(name, phoneText->text(), yamText->text(), newpassText->text()),
                           {}, this, [this, name](const QJsonValue &reply) { recoveryAnswered(reply, name); },
                           [this](const QString &) {
                               // Without a reply the reset may or may not have happened, so the
                               // outcome is told as uncertain and the button's release is handed
                               // over with it.
                               UncertainOutcome::tell(UncertainOutcome::loginPassword, {}, {}, m_guard->releaseLater());
                           });
}

void FindPassVC::recoveryAnswered(const QJsonValue &reply, const QString &sentUserName)
{
    // Released before the flag is read, so success, refusal and a sign-out code all free the
    // button.
    m_guard->release();
    const QJsonObject answer = reply.toObject();
    const QString message = Strings::textForm(answer.value(QStringLiteral("msg")));
    if (Strings::textForm(answer.value(QStringLiteral("flag"))) == QLatin1String("1")) {
        // The block is optional, and calling an empty std::function would throw. It runs before
        // the alert, while the screen closes only on its OK.
        if (m_user1)
            m_user1(sentUserName);
        tip(message, [this] { popScreen(); });
        return;
    }
    // The client shows the sign-out codes' pop-ups; an alert of ours would wait over the rebuilt root.
    if (!AFHttpRequestManager::signsOut(reply))
        tip(message);
}

void FindPassVC::activateButton() { m_guard->activateButton(); }
