/*
 * Builds the screen that binds a mobile number to the member. yanzhengma checks the number's
 * pattern before any code is asked for, and m_code then carries the send button through sending,
 * countdown or failure. bindingPhone sends whatever the two fields hold, and the static
 * bindAnswered handles the reply, reaching the screen through a QPointer because it may be gone by
 * then. viewDidLoad creates the fields, m_code and m_guard, so huoqu, textFieldDidChange,
 * bindingPhone and activateButton must not run before it.
 */
#include "account/setPhoneVC.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/MemberRequests.h"
#include "Common/UserManager.h"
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
#include "ui/CustomAlertView.h"
#include "ui/SubmitGuard.h"
#include "ui/UncertainOutcome.h"

#include <QJsonObject>

setPhoneVC::setPhoneVC(QObject *parent) : AccountScreen(parent), m_http(new AFHttpRequestManager(this)) {}

bool setPhoneVC::huoqu() const { return m_code->huoqu(); }

void setPhoneVC::viewDidLoad()
{
    AccountScreen::viewDidLoad();
    setNavTitleImg(QStringLiteral("shoujibangding-zi"));
    qreal y = navigationViewHeight() + 20;
    addCaption(y, QStringLiteral("手机号"));
    setPhoneField = addField(y, QStringLiteral("请输入手机号"));
    setPhoneField->setKeyboardType(TextField::KeyboardType::PhonePad);
    tishiLab = new Label(QRectF(95, y + rowHeight + 2, Screen::width() - 110, 18));
    tishiLab->setFont(Font::system(12));
    tishiLab->setTextColor(Color::rgb(217, 32, 48));
    tishiLab->setHidden(true);
    view()->addSubview(tishiLab);
    // The 10 points on top of the row pitch leave space for the hint under the number row.
    y += rowPitch + 10;
    addCaption(y, QStringLiteral("验证码"));
    yanzhengmaText = addField(y, QStringLiteral("请输入验证码"));
    yanzhengmaText->setKeyboardType(TextField::KeyboardType::NumberPad);
    yanzhengButon = addCodeButton(yanzhengmaText);
    m_code = new CodeButton(yanzhengButon, setPhoneField, yanzhengmaText);
    for (TextField *field : {setPhoneField, yanzhengmaText})
        field->setTextDidChange([this, field] { textFieldDidChange(field); });
    yanzhengButon->setAction([this] { yanzhengma(); });

    bindButton = addWideButton(y + rowPitch + 40, QStringLiteral("img_xgzl_bangding"), QStringLiteral("img_xgzl_bangding_an"));
    bindButton->setAccessibleName(QStringLiteral("绑定"));
    m_guard = new SubmitGuard(bindButton);
    bindButton->setAction([this] { bindingPhone(); });
}

void setPhoneVC::textFieldDidChange(TextField *field) { m_code->textFieldDidChange(field); }

void setPhoneVC::yanzhengma()
{
    if (!FieldPatterns::mobileNumber(setPhoneField->text())) {
        tishiLab->setText(QStringLiteral("手机号不正确"));
        tishiLab->setHidden(false);
        return;
    }
    tishiLab->setHidden(true);
    requestCAPTCHAWith(yanzhengButon);
}

void setPhoneVC::requestCAPTCHAWith(Button *)
{
    view()->endEditing();
    // The sending state starts before the request, and one of the two handlers ends it. The
    // request belongs to this screen, so an answer after the screen has gone is dropped.
    m_code->beginSending();
    // Whatever the server says, the code counts as sent.
    m_http->httpGetOnce(
        AccountApi::veriyCode(setPhoneField->text()), {}, this, [this](const QJsonValue &) { m_code->startCountdown(); },
        [this](const QString &) { m_code->sendingFailed(); });
}

void setPhoneVC::bindingPhone()
{
    view()->endEditing();
    // Held before the request goes out, so that a second tap cannot send another bind. A reply
    // releases it in bindAnswered, a loss through releaseLater.
    m_guard->hold(QStringLiteral("img_xgzl_bangding_hui"), QStringLiteral("img_xgzl_bangding"));
    const QString number = setPhoneField->text();
    // The number is bound whether or not the member stays on the screen: the
    // request is the member's and its outcome shows on the window.
    QPointer<setPhoneVC> self(this);
    m_http->httpGetOnce(AccountApi::changeMobile(number, yanzhengmaText->text()), {}, MemberRequests::context(),
                        [self, number](const QJsonValue &reply) { bindAnswered(self, reply, number); },
                        [self](const QString &) {
                            // A lost answer does not show whether the server bound the number, so
                            // the outcome is told as uncertain, not as a failure. Without the
                            // screen there is no button to release, and an empty function is
                            // passed.
                            UncertainOutcome::tell(UncertainOutcome::phoneBinding, {}, {},
                                                   self ? self->m_guard->releaseLater() : std::function<void()>{});
                        });
}

void setPhoneVC::bindAnswered(const QPointer<setPhoneVC> &self, const QJsonValue &reply, const QString &sentNumber)
{
    // Released before the flag is looked at, so the button is freed on each of the paths below,
    // including the early returns.
    if (self)
        self->m_guard->release();
    const QJsonObject answer = reply.toObject();
    const QString flag = Strings::textForm(answer.value(QStringLiteral("flag")));
    const QString message = Strings::textForm(answer.value(QStringLiteral("msg")));
    if (flag == QLatin1String("1")) {
        // Stored even when the screen has gone. setUpVC::phoneBtnClick reads this value to choose
        // between this screen and ShowPhone.
        UserManager::sharedUser()->setPhone(sentNumber);
        tip(self, message, [self] { self->popScreen(); });
        return;
    }
    if (flag == QLatin1String("-2")) {
        CustomAlertView::sharedAlert()->droppedNotice();
        return;
    }
    // The client shows the other sign-out codes' pop-ups; an alert of ours would wait over the rebuilt root.
    if (!AFHttpRequestManager::signsOut(reply))
        tip(self, message);
}

void setPhoneVC::activateButton() { m_guard->activateButton(); }
