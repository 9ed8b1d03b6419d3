// SignInPopUp: the account-setting panel on which a member created from
// WeChat sets a user name and password of their own.
#include "account/SignInPopUp.h"
#include "Common/Common.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/AppState.h"
#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "account/registerView.h"
#include "account/SignInRequests.h"
#include "platform/core/Strings.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/TextField.h"
#include "platform/views/Window.h"
#include "ui/CustomAlertView.h"
#include "ui/UncertainOutcome.h"

#include <QJsonObject>

namespace {

constexpr double kAccountSettingSeconds = 0.3;

// Flags the API client answers itself with the sign-out pop-ups.
bool signOutFlag(qint64 flag) { return flag == -2 || flag == -3 || flag == -4; }

}  // namespace

// Resets the panel before showing it, so a second opening starts with blank fields and messages
// and with the agreement given. removeCZBD is the way back: it parks the panel and takes the same
// three views off again.
void SignInPopUp::tanchuNewUserReg()
{
    registerView *panel = weiXinregView;
    // The flag and the agreement image must match: the image is visible exactly while yeyiBool2 is
    // true. If only one were reset, newUserReg could judge the agreement differently from what the
    // member sees.
    yeyiBool2 = true;
    panel->xieyiImag->setHidden(false);
    for (Label *label : {panel->souceLable, panel->tishiNick, panel->tishiPass, panel->tishiPassword})
        label->setText(QString());
    for (TextField *field : {panel->acountField, panel->passField, panel->pass2Field, panel->nickname, panel->recPeople})
        field->setText(QString());
    for (View *button : QList<View *>{weixinsq, qqsq, sqImag})
        button->setHidden(true);
    // boomView hangs in boom, and the panel joins the window after boom so that it lies above it.
    boom->addSubview(boomView);
    Window::key()->addSubview(boom);
    Window::key()->addSubview(panel);
    Animation::animate(this, kAccountSettingSeconds, [this, panel] {
        boomView->setAlpha(1);
        panel->setCenter(shownCentre(panel));
    });
}

// Works from the old value of the flag, so the image has to be set before the flag flips. With
// yeyiBool2 true the image is hidden and the flag becomes false; the next tap reverses both.
void SignInPopUp::newUserProtocol()
{
    weiXinregView->xieyiImag->setHidden(yeyiBool2);
    yeyiBool2 = !yeyiBool2;
}

// Runs the checks shared with the registration panel, but on this panel's own flags, then sends
// the chosen name and password for the current user's guid. The shared user changes only after the
// server has answered with flag 1.
void SignInPopUp::newUserReg()
{
    registerView *panel = weiXinregView;
    if (!readyToRegister(panel, yeyiBool2, quRegister2))
        return;
    const QList<Label *> messages{panel->souceLable, panel->tishiNick, panel->tishiPass, panel->tishiPassword};
    for (Label *label : messages)
        label->setHidden(true);
    // Locks the button until restore runs, so a second tap cannot send the change again while the
    // first is under way.
    panel->trueRegisterBtn->setBackgroundImage(Images::named(QStringLiteral("img_zcxzh_anniuqd_chang_hui")));
    panel->trueRegisterBtn->setUserInteractionEnabled(false);
    const QString userName = panel->acountField->text();
    const QString newPassword = panel->passField->text();
    // An empty recPeople field is sent as "0"; any other text goes as typed.
    const QString pid = panel->recPeople->text().isEmpty() ? QStringLiteral("0") : panel->recPeople->text();

    // Holds the panel through a QPointer because the answer may come after the panel has been
    // deleted.
    const auto restore = [panel = QPointer<registerView>(panel)] {
        if (!panel)
            return;
        panel->trueRegisterBtn->setBackgroundImage(Images::named(QStringLiteral("img_zcxzh_anniuqd_chang")));
        panel->trueRegisterBtn->setUserInteractionEnabled(true);
    };
    // Created at the first request and reused by later ones.
    if (!httpManager)
        httpManager = new AFHttpRequestManager(this);
    httpManager->httpGetOnce(
        SignInRequests::changeUserInfoUrl(GetIPUtil::getIP(), userName, newPassword, pid, UserManager::sharedUser()->guid()),
        {}, this,
        [this, restore, userName, newPassword](const QJsonValue &value) {
            restore();
            const QJsonObject reply = value.toObject();
            const qint64 flag = Strings::integerValue(reply.value(QStringLiteral("flag")));
            const QString msg = Strings::textForm(reply.value(QStringLiteral("msg")));
            // The panel stays open after a refusal. A flag of 0 shows the server's message; -3
            // shows nothing here, because the API client has its own pop-up for it.
            if (flag != 1) {
                if (!signOutFlag(flag))
                    CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), msg, {});
                return;
            }
            Common::logOutOfServiceDesk();
            UserManager *user = UserManager::sharedUser();
            // The captured values are stored, not the fields' present text, so the user holds what
            // was actually sent.
            user->setUser_name(userName);
            user->setPassword(newPassword);
            if (thirdUserInf)
                user->setWxOpen_id(thirdUserInf->rawData.value(QStringLiteral("openid")).toString());
            AppState::shared()->state = 0;
            // The panel closes when the alert is answered, by which time this object may be gone;
            // hence the QPointer.
            CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), msg,
                                                               [self = QPointer(this)](const QString &) {
                                                                   if (self)
                                                                       self->removeCZBD();
                                                               });
        },
        [restore](const QString &failure) { UncertainOutcome::tell(UncertainOutcome::newAccount, {}, failure, restore); });
}

// Serves both the panel's close button and the end of a successful change. The fields keep their
// text here; tanchuNewUserReg empties them at the next opening.
void SignInPopUp::removeCZBD()
{
    registerView *panel = weiXinregView;
    Animation::animate(
        this, kAccountSettingSeconds,
        [this, panel] {
            boomView->setAlpha(0);
            panel->setCenter(parkedCentre(panel));
        },
        [this, panel](bool) {
            // Done in the completion handler, since removing the views earlier would cut off the
            // fade and the slide.
            for (View *view : QList<View *>{boomView, boom, panel})
                view->removeFromSuperview();
        });
}
