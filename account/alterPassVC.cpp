/*
 * Checks the three password fields on the device, then sends one GET and acts on the text of its
 * answer. The button has two off states: during the checks only its taps are off, and refuse gives
 * them back; from the send on SubmitGuard holds it, and activateButton releases it. The answer
 * goes to a static method with a guarded pointer, so the new password reaches the member record
 * even after the screen has closed.
 */
#include "account/alterPassVC.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/MemberRequests.h"
#include "Common/UserManager.h"
#include "Common/WPHTTPSessionManager.h"
#include "account/AccountApi.h"
#include "platform/core/Strings.h"
#include "platform/net/HttpSession.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "ui/SubmitGuard.h"
#include "ui/UncertainOutcome.h"

#include <QJsonObject>
#include <QPointer>

namespace {

// Given both to the button and to the guard's hold, so the two agree on the look to return to.
const QString normalLook = QStringLiteral("img_xgzl_xiugai");
// Compared with the server's text as well as shown, so it has to match the server's wording
// exactly.
const QString changedText = QStringLiteral("修改成功");

}  // namespace

void alterPassVC::viewDidLoad()
{
    AccountScreen::viewDidLoad();
    setWideTitle(QStringLiteral("img_denglumima_zi"), 105);
    qreal y = navigationViewHeight() + 20;
    addCaption(y, QStringLiteral("原密码"));
    oldPassField = addField(y, QStringLiteral("请输入原密码"));
    y += rowPitch;
    addCaption(y, QStringLiteral("新密码"));
    NPassField = addField(y, QStringLiteral("请输入新密码"));
    y += rowPitch;
    addCaption(y, QStringLiteral("确认密码"));
    confirmPassField = addField(y, QStringLiteral("请再次输入新密码"));
    for (TextField *field : {oldPassField, NPassField, confirmPassField})
        field->setSecureTextEntry(true);
    y += rowPitch;
    soureLab = new Label(QRectF(15, y, Screen::width() - 30, 20));
    soureLab->setFont(Font::system(12));
    soureLab->setTextColor(Color::rgb(153, 153, 153));
    soureLab->setText(QStringLiteral("修改后请使用新密码登录"));
    view()->addSubview(soureLab);
    setBtn = addWideButton(y + 40, normalLook, QStringLiteral("img_xgzl_xiugai_an"));
    setBtn->setAccessibleName(QStringLiteral("修改"));
    // The guard takes the button at construction, so the button has to exist first.
    m_guard = new SubmitGuard(setBtn);
    setBtn->setAction([this] { alterAction(); });
}

void alterPassVC::alterAction()
{
    setBtn->setUserInteractionEnabled(false);
    // The checks run from top to bottom and the first that fails is the one shown.
    if (oldPassField->text().isEmpty())
        return refuse(QStringLiteral("请输入原密码"));
    if (NPassField->text().isEmpty())
        return refuse(QStringLiteral("请输入新密码"));
    view()->endEditing();
    // A wrong old password is refused here by comparison with the record, without a request.
    if (oldPassField->text() != UserManager::sharedUser()->password())
        return refuse(QStringLiteral("原密码输入错误"));
    // This also catches an empty confirmation, since the new password is known to be filled by
    // now.
    if (NPassField->text() != confirmPassField->text())
        return refuse(QStringLiteral("新密码不一致"));
    // Held only after the last check: refuse gives back the taps but does not release the guard.
    m_guard->hold(QStringLiteral("img_xgzl_xiugai_hui"), normalLook);
    // The copy is what the record will store, whatever the field holds when the answer comes.
    const QString newPassword = NPassField->text();
    // The password changes whether or not the member stays on the screen, so
    // the request belongs to the member who asked and its outcome shows on the window.
    QPointer<alterPassVC> self(this);
    HttpSession::get(
        AccountApi::changePwd(oldPassField->text(), newPassword, confirmPassField->text()), {},
        sentOnce(WPHTTPSessionManager::memberClient()), MemberRequests::context(),
        [self, newPassword](const QJsonValue &reply) { changeAnswered(self, reply, newPassword); },
        [self](const HttpFailure &) {
            // The password may have changed although no answer came, so the member hears of an
            // uncertain outcome, not of a failure.
            UncertainOutcome::tell(UncertainOutcome::loginPassword, {}, {}, [self] {
                if (self)
                    self->activateButton();
            });
        });
}

void alterPassVC::refuse(const QString &message)
{
    tip(message, [this] { setBtn->setUserInteractionEnabled(true); });
}

void alterPassVC::changeAnswered(const QPointer<alterPassVC> &self, const QJsonValue &reply,
                                 const QString &sentPassword)
{
    const auto release = [self] {
        if (self)
            self->activateButton();
    };
    if (!reply.isObject())
        return release();
    // Runs before the text is looked for, so a sign-out code is dealt with even in an answer that
    // has no "msg".
    AFHttpRequestManager::handleSignOutCodes(reply);
    const QJsonObject answer = reply.toObject();
    if (!answer.contains(QStringLiteral("msg")))
        return release();
    const QString message = Strings::textForm(answer.value(QStringLiteral("msg")));
    // After a sign-out code an alert of ours would stand over the rebuilt root.
    const bool signsOut = AFHttpRequestManager::signsOut(reply);
    // Success is told by the text, not the flag. Without a sign-out code the password is stored
    // and the alert closes the screen; with a sign-out and flag -2 it is stored without an alert;
    // with another sign-out code neither happens.
    if (message == changedText) {
        // A dropped sign-in still changed the password; a banned or removed member keeps none.
        if (!signsOut || Strings::integerValue(answer.value(QStringLiteral("flag"))) == -2)
            UserManager::sharedUser()->setPassword(sentPassword);
        if (!signsOut)
            tip(self, changedText, [self] { self->popScreen(); });
        // The guard is not released on success, as the screen is about to close.
        return;
    }
    if (signsOut)
        return;
    if (self)
        self->updateForUI(message);
    else
        tip(nullptr, message);
}

void alterPassVC::updateForUI(const QString &message)
{
    tip(message, [this] { activateButton(); });
}

void alterPassVC::activateButton() { m_guard->activateButton(); }
