/*
 * Fills an edit form from the shared member record and sends both texts in one POST. A tap
 * switches the button off first, and each way out then either gives it back or closes the screen.
 * The answer is handled in a static method with a guarded pointer, so the member record is updated
 * even when the screen has gone. The record follows the answer's flag, while closing the screen
 * follows its text.
 */
#include "account/alertInfoVC.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/MemberRequests.h"
#include "Common/UserManager.h"
#include "Common/WPHTTPSessionManager.h"
#include "account/AccountApi.h"
#include "account/FieldPatterns.h"
#include "platform/core/Strings.h"
#include "platform/net/HttpSession.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "ui/UncertainOutcome.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {

const QString profileButtonLook = QStringLiteral("img_xgzl_queding");

}  // namespace

void alertInfoVC::viewDidLoad()
{
    AccountScreen::viewDidLoad();
    setNavTitleImg(QStringLiteral("xgzl-zi"));
    UserManager *user = UserManager::sharedUser();
    qreal y = navigationViewHeight() + 20;
    addCaption(y, QStringLiteral("用户名"));
    nick_name = addCaption(y, user->user_name());
    // addCaption puts the label in the caption column, so it is moved 80 to the right to stand
    // beside its own caption.
    nick_name->setFrame(nick_name->frame().translated(80, 0));
    y += rowPitch;
    addCaption(y, QStringLiteral("昵称"));
    nameFeild = addField(y, QStringLiteral("请输入昵称"));
    nameFeild->setText(user->nick_name());
    y += rowPitch;
    addCaption(y, QStringLiteral("个性签名"));
    speakField = addField(y, QStringLiteral("最多20个字"));
    speakField->setText(user->signature());
    for (TextField *field : {nameFeild, speakField})
        textFieldLeftInterVal(field);
    // The limit is applied while typing and to the signature alone; the nickname has no length
    // check here.
    speakField->setTextDidChange([this] { textFieldDidChange(speakField); });
    y += rowPitch;
    soureLab = new Label(QRectF(15, y, Screen::width() - 30, 20));
    soureLab->setFont(Font::system(12));
    soureLab->setTextColor(Color::rgb(153, 153, 153));
    soureLab->setText(QStringLiteral("昵称将显示在聊天室中"));
    view()->addSubview(soureLab);
    // The hint above is 20 high, so an offset of 40 leaves a gap of 20 before the button.
    alterBtn = addWideButton(y + 40, profileButtonLook, QStringLiteral("img_xgzl_queding_an"));
    alterBtn->setAccessibleName(QStringLiteral("确定"));
    alterBtn->setAction([this] { alterBtnClick(); });
}

void alertInfoVC::textFieldLeftInterVal(TextField *field) { field->setBlankLeftView(6); }

void alertInfoVC::textFieldDidChange(TextField *field)
{
    // A text of exactly 20 units passes untouched and 21 is cut. The test also ends the round
    // should setText report a change again.
    if (field->text().size() > signatureUnits)
        field->setText(FieldPatterns::cutToUnits(field->text(), signatureUnits));
}

void alertInfoVC::alterBtnClick()
{
    // Switched off before the checks, so a second tap cannot start another request while an alert
    // or the request is pending.
    alterBtn->setUserInteractionEnabled(false);
    view()->endEditing();
    const QString nickName = nameFeild->text();
    const QString signature = speakField->text();
    // Has to come before the nickname test, which would otherwise catch this case with the wrong
    // message. An empty signature beside a filled nickname is accepted and sent.
    if (nickName.isEmpty() && signature.isEmpty())
        return refuse(QStringLiteral("没有修改内容"));
    if (nickName.isEmpty())
        return refuse(QStringLiteral("请填入修改昵称"));
    alterBtn->setBackgroundImage(Images::named(QStringLiteral("img_xgzl_queding_hui")));
    // The profile changes whether or not the member stays on the screen, so
    // the request belongs to the member who asked and its outcome shows on the window.
    QPointer<alertInfoVC> self(this);
    // The handlers keep copies of both texts, because the fields may have changed or gone by the
    // time the answer arrives.
    HttpSession::postBody(
        AccountApi::changeUserInfo(), AccountApi::changeUserInfoBody(signature, nickName),
        sentOnce(WPHTTPSessionManager::memberClient()), MemberRequests::context(),
        [self, nickName, signature](const QByteArray &body) { changeAnswered(self, body, nickName, signature); },
        [self](const HttpFailure &) {
            // A failure does not show whether the server made the change, so it is told as
            // uncertain. The pointer is tested again inside, since the screen can close while the
            // notice is up.
            UncertainOutcome::tell(UncertainOutcome::profile, {}, {}, [self] {
                if (self)
                    self->restoreButton();
            });
        });
}

void alertInfoVC::refuse(const QString &message)
{
    // The grey image is not set yet at this point, so giving back the taps is enough.
    tip(message, [this] { alterBtn->setUserInteractionEnabled(true); });
}

void alertInfoVC::restoreButton()
{
    alterBtn->setBackgroundImage(Images::named(profileButtonLook));
    alterBtn->setUserInteractionEnabled(true);
}

void alertInfoVC::changeAnswered(const QPointer<alertInfoVC> &self, const QByteArray &body, const QString &sentNickName,
                                 const QString &sentSignature)
{
    const auto restore = [self] {
        if (self)
            self->restoreButton();
    };
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // An answer that is no JSON object leaves the record as it was and gives the button back
    // without a message.
    if (!document.isObject())
        return restore();
    const QJsonObject answer = document.object();
    if (Strings::textForm(answer.value(QStringLiteral("flag"))) == QLatin1String("1")) {
        // The record takes the texts that were sent, not the fields, and does so before any
        // sign-out is handled.
        UserManager::sharedUser()->setNick_name(sentNickName);
        UserManager::sharedUser()->setSignature(sentSignature);
    }
    AFHttpRequestManager::handleSignOutCodes(QJsonValue(answer));
    // After a sign-out code an alert of ours would stand over the rebuilt root.
    if (AFHttpRequestManager::signsOut(QJsonValue(answer)))
        return restore();
    const QString message = Strings::textForm(answer.value(QStringLiteral("msg")));
    if (self)
        self->updateForUI(message);
    else
        tip(nullptr, message);
}

void alertInfoVC::updateForUI(const QString &message)
{
    if (message == QStringLiteral("修改成功")) {
        // The button stays off here, because OK closes the screen.
        tip(message, [this] { popScreen(); });
        return;
    }
    tip(message, [this] { restoreButton(); });
}
