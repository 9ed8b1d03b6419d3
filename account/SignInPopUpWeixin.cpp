// SignInPopUp: the WeChat sign-in, the account choice of a new WeChat user
// and the binding of an existing account.
#include "account/SignInPopUp.h"

#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "account/RegisterCustomerService.h"
#include "account/SignInFormParts.h"
#include "account/loginView.h"
#include "account/registerView.h"
#include "account/SignInRequests.h"
#include "account/WelcomeText.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Strings.h"
#include "platform/outside/PushClient.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "ui/CustomAlertView.h"

#include <QJsonObject>

namespace {

constexpr double kWeixinSeconds = 0.3;
constexpr int kWeixinAliasSequence = 7788;

// A key missing from rawData gives an empty string, not an error.
SignInRequests::WeChatUser weChatUser(const SharingClient::User &user)
{
    return {user.rawData.value(QStringLiteral("openid")).toString(),
            user.rawData.value(QStringLiteral("nickname")).toString(),
            user.rawData.value(QStringLiteral("headimgurl")).toString()};
}

// Decides every WeChat reply in this file. A reply that was no JSON object arrives here as an
// empty one and counts as refused.
bool succeeded(const QJsonObject &reply) { return Strings::textForm(reply.value(QStringLiteral("flag"))) == QLatin1String("1"); }

QString replyMessage(const QJsonObject &reply)
{
    return Strings::textForm(reply.value(QStringLiteral("msg")));
}

void alertMessage(const QJsonObject &reply)
{
    CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), replyMessage(reply), {});
}

// Reads memberid from the shared user, so the server's values must have been applied before;
// signedInFromWeChat calls it last for that reason.
void setPushAlias()
{
    PushClient::shared().setAlias(UserManager::sharedUser()->memberid(), kWeixinAliasSequence,
                                  [](int code, const QString &alias, int sequence) {
                                      qInfo("push alias: code %d, alias %s, sequence %d", code, qPrintable(alias), sequence);
                                  });
}

// Centres a 245 by 67 button on the 300 wide choice panel, which puts its left edge at 27.5. The
// panel is 270 high, so its middle is 135; a button centred 50 above it, at 85, runs from 51.5 to
// 118.5.
Button *choiceButton(const QString &normal, const QString &pressed, qreal centreY)
{
    auto *button = new Button(QRectF((300 - 245) / 2.0, centreY - 67 / 2.0, 245, 67));
    button->setBackgroundImage(Images::named(normal));
    button->setBackgroundImage(Images::named(pressed), Button::State::Highlighted);
    return button;
}

// Puts the choice panel just below the screen, centred across. It is the starting place as well as
// the place to which the panel leaves, so the way in and the way out match.
QRectF choiceHiddenFrame() { return QRectF((Screen::width() - 300) / 2, Screen::height(), 300, 270); }

}  // namespace

// Builds the three WeChat panels: the choice between new and existing user, the bind form and the
// account form. They start below the screen and are wired here, but not added to any view; later
// steps move them into sight.
void SignInPopUp::buidNewAndOld()
{
    newAndOld = new ImageView(choiceHiddenFrame());
    // The two buttons are subviews of this image view, so it has to accept touches for them to be
    // tapped.
    newAndOld->setUserInteractionEnabled(true);
    newAndOld->setImage(SignInFormParts::formBackgroundImage());
    const qreal middle = newAndOld->bounds().center().y();
    Button *newUser = choiceButton(QStringLiteral("img_wsxinyonghu_l"), QStringLiteral("img_wsxinyonghu_an"), middle - 50);
    newUser->setAction([this] { newUserB(); });
    // Must stay the first subview added: requestNewClient finds this button as subview 0.
    newAndOld->addSubview(newUser);
    Button *oldUser = choiceButton(QStringLiteral("img_wslaoyonghu_l"), QStringLiteral("img_wslaoyonghu_an"), middle + 50);
    oldUser->setAction([this] { oldUserB(); });
    newAndOld->addSubview(oldUser);
    auto *heading = new Label(QRectF(0, 12, 300, 26));
    heading->setText(QStringLiteral("完善账号信息"));
    heading->setTextColor(Color::rgb(59, 133, 255));
    heading->setTextAlignment(Qt::AlignHCenter);
    newAndOld->addSubview(heading);

    const QPointF centre = screenView()->bounds().center();
    weiXinLogin = new loginView;
    // With a screen 667 high and a screen view of the same height, the centre lies at 333.5 +
    // 333.5 + 170 = 837, which is 170 below the lower edge.
    weiXinLogin->setCenter(QPointF(centre.x(), centre.y() + Screen::height() / 2 + 170));
    weiXinLogin->loginLab->setText(QStringLiteral("请绑定您的账号"));
    // The bind form reuses the ordinary log-in panel, where registering and recovering a password
    // have no place at this step.
    weiXinLogin->zhuceButton->setHidden(true);
    weiXinLogin->findPass->setHidden(true);
    weiXinLogin->loginBtn->setBackgroundImage(Images::named(QStringLiteral("img_zcxzh_anniuqd_chang")));
    weiXinLogin->loginBtn->setBackgroundImage(Images::named(QStringLiteral("img_zcxzh_anniuqd_an_chang")),
                                              Button::State::Highlighted);
    weiXinLogin->loginBtn->setAction([this] { bangdingOldUser(); });
    weiXinLogin->deleteBtn->setAction([this] { guanbiWeixinLogin(); });
    wireSignInField(weiXinLogin->acountField);
    wireSignInField(weiXinLogin->passWordField);

    weiXinregView = new registerView;
    weiXinregView->setCenter(QPointF(centre.x() + 4, centre.y() + Screen::height() / 2 + 270));
    weiXinregView->titeLab->setText(QStringLiteral("设置您的账号"));
    weiXinregView->trueRegisterBtn->setBackgroundImage(Images::named(QStringLiteral("img_zcxzh_anniuqd_chang")));
    weiXinregView->trueRegisterBtn->setBackgroundImage(Images::named(QStringLiteral("img_zcxzh_anniuqd_an_chang")),
                                                       Button::State::Highlighted);
    // The panel has the same class as the registration panel but its own handlers, because its
    // agreement flag, its request and its way of closing differ.
    weiXinregView->trueRegisterBtn->setAction([this] { newUserReg(); });
    weiXinregView->deleteBtn->setAction([this] { removeCZBD(); });
    weiXinregView->kefubutton->setAction(
        [this] { RegisterCustomerService::lianxikefu(m_host.signInScreen(), weiXinregView->kefubutton); });
    weiXinregView->xieyiBut->setAction([this] { xieyiButton(); });
    weiXinregView->xieyi2But->setAction([this] { newUserProtocol(); });
    for (TextField *field : {weiXinregView->acountField, weiXinregView->passField, weiXinregView->pass2Field,
                             weiXinregView->recPeople, weiXinregView->nickname})
        wireSignInField(field);
    // Clipping is needed so that content in the corners is cut to the rounded shape.
    for (View *rounded : QList<View *>{weiXinregView->testLab, weiXinregView->testBtn}) {
        rounded->setCornerRadius(5);
        rounded->setClipsToBounds(true);
    }
}

void SignInPopUp::weixinLoginClick() { thirdPartyLogin(); }

// Makes no sign-in attempt; it just tells the member that this way in is not open yet.
void SignInPopUp::qqlogin() { Common::showLoginXmppSuccView(QStringLiteral("暂未开放")); }

// Starts the WeChat sign-in: authorisation by the sharing client, then a token, then
// requsetThirdPartyLogin. The client may answer after this object has gone, so the callback holds
// it through a QPointer.
void SignInPopUp::thirdPartyLogin()
{
    QPointer<SignInPopUp> self = this;
    SharingClient::shared().loginWithPlatform(
        SharingClient::WeChat,
        [self](const SharingClient::User &user, const SharingClient::Associate &associate) {
            if (!self)
                return;
            // The button is locked only once the authorisation has succeeded, which is why the
            // cancel handler has nothing to restore.
            self->weixinsq->setBackgroundImage(Images::named(QStringLiteral("img_dl_sq_weiixin_hui")));
            self->weixinsq->setUserInteractionEnabled(false);
            if (associate)
                associate(user.uid, user, user);
            // Has to be set before the token request, whose "weixin" step does nothing without it.
            // The new-user, bind and account-setting steps read it later as well.
            self->thirdUserInf = user;
            self->getBeforeLginAcessToken(QStringLiteral("weixin"));
        },
        // A cancelled or failed authorisation changes nothing.
        [](SharingClient::ResponseState, const SharingClient::User &, const QString &) {});
}

// Asks the server whether this WeChat user already has an account. If so the member is signed in
// through updateLoginUI; any other reply opens the choice between a new and an existing account.
void SignInPopUp::requsetThirdPartyLogin(const SharingClient::User &user)
{
    AppState *app = AppState::shared();
    const SignInRequests::WeChatUser weChat = weChatUser(user);
    HttpSession::get(
        SignInRequests::weixinLoginUrl(GetIPUtil::getIP(), weChat, app->UUID, app->WANIPAdress), {},
        getAHTTPSessionManager(app->loginToken, true), this,
        [this, weChat](const QJsonValue &value) {
            // Comes before the outcome is looked at, so the button works again after either reply.
            restoreWeixinButton();
            const QJsonObject reply = value.toObject();
            if (!succeeded(reply))
                return tanchuNewAndOld();
            // The desk's guest goes, as on every other way in.
            Common::logOutOfServiceDesk();
            UserManager *user = UserManager::sharedUser();
            user->setWxOpen_id(weChat.openId);
            // Applied after the openid, so a value for the same key in the result would take
            // precedence. store follows once both are in place.
            user->setValuesForKeys(reply.value(QStringLiteral("result")).toObject().toVariantMap());
            user->store();
            updateLoginUI(QStringLiteral("1"));
        },
        [this](const HttpFailure &) { restoreWeixinButton(); });
}

// Moves one panel at a time: the choice panel comes in from the completion handler, after the
// log-in panel has left and the third-party buttons have faded.
void SignInPopUp::tanchuNewAndOld()
{
    Animation::animate(
        this, kWeixinSeconds,
        [this] {
            logView->setCenter(parkedCentre(logView));
            for (View *button : QList<View *>{qqsq, weixinsq, sqImag})
                button->setAlpha(0);
        },
        [this](bool) { animateToCentre(newAndOld, screenView()->bounds().center()); });
}

// Needs the user kept by thirdPartyLogin; without one the tap does nothing.
void SignInPopUp::newUserB()
{
    if (thirdUserInf)
        requestNewClient(*thirdUserInf);
}

// Shared end of the new-user and bind requests. The openid is set after the server's values, so
// they cannot replace it, and store comes after the last change. A null boundPassword means that
// no password was typed, and the shared user's password is then left alone.
void SignInPopUp::signedInFromWeChat(const QJsonObject &reply, const SharingClient::User &user,
                                                     const QString &boundPassword)
{
    Common::logOutOfServiceDesk();
    UserManager *member = UserManager::sharedUser();
    member->setValuesForKeys(reply.value(QStringLiteral("result")).toObject().toVariantMap());
    member->setWxOpen_id(weChatUser(user).openId);
    if (!boundPassword.isNull())
        member->setPassword(boundPassword);
    member->store();
    setPushAlias();
}

// Creates an account for the WeChat user with the token already in AppState. After a success the
// member is signed in, the panels close and a welcome text may follow.
void SignInPopUp::requestNewClient(const SharingClient::User &user)
{
    // Relies on the order in which buidNewAndOld adds its subviews. With something else in front,
    // the cast would give null and the next line would fail.
    auto *newUser = qobject_cast<Button *>(newAndOld->subviews().value(0));
    newUser->setBackgroundImage(Images::named(QStringLiteral("img_wsxinyonghu_l_hui")));
    newUser->setUserInteractionEnabled(false);
    const QPointer<Button> button = newUser;
    // Run on a reply and on a failure alike. The QPointer covers a button deleted while the
    // request was under way.
    const auto restore = [button] {
        if (!button)
            return;
        button->setBackgroundImage(Images::named(QStringLiteral("img_wsxinyonghu_l")));
        button->setUserInteractionEnabled(true);
    };
    AppState *app = AppState::shared();
    HttpSession::get(
        SignInRequests::newWeixinLoginUrl(GetIPUtil::getIP(), weChatUser(user), app->UUID, app->WANIPAdress), {},
        sentOnce(getAHTTPSessionManager(app->loginToken, true)), this,
        [this, user, restore](const QJsonValue &value) {
            restore();
            const QJsonObject reply = value.toObject();
            // The choice panel stays open after a refusal, so the member can try again or bind an
            // existing account.
            if (!succeeded(reply))
                return alertMessage(reply);
            signedInFromWeChat(reply, user, QString());
            removeNewUser();
            m_zhuceMsg = Strings::textForm(reply.value(QStringLiteral("msg")));
            // Colours the text if it can. Otherwise the plain text is shown only when its word
            // count is 1; with any other count no alert appears.
            if (const auto coloured = WelcomeText::coloured(m_zhuceMsg))
                CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), *coloured, {});
            else if (WelcomeText::wordCount(m_zhuceMsg) == 1)
                CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), m_zhuceMsg, {});
            // Posted here because this path does not pass through updateLoginUI, which posts it
            // for the other sign-ins.
            NotificationCenter::defaultCenter().post(QStringLiteral("getLottery"));
        },
        [restore](const HttpFailure &) { restore(); });
}

// Empties the form before it comes into view, so nothing typed on an earlier visit remains. The
// form slides in only when the choice panel is out of sight.
void SignInPopUp::oldUserB()
{
    weiXinLogin->acountField->setText(QString());
    weiXinLogin->passWordField->setText(QString());
    Animation::animate(
        this, kWeixinSeconds, [this] { newAndOld->setFrame(choiceHiddenFrame()); },
        [this](bool) { animateToCentre(weiXinLogin, screenView()->bounds().center()); });
}

// Goes one step back, not out of the sign-in: the bind form leaves and the choice panel returns.
void SignInPopUp::guanbiWeixinLogin()
{
    weiXinLogin->acountField->resignFirstResponder();
    weiXinLogin->passWordField->resignFirstResponder();
    Animation::animate(
        this, kWeixinSeconds, [this] { weiXinLogin->setCenter(parkedCentre(weiXinLogin)); },
        [this](bool) { animateToCentre(newAndOld, screenView()->bounds().center()); });
}

void SignInPopUp::bangdingOldUser()
{
    if (thirdUserInf)
        requesOldClient(*thirdUserInf);
}

// Binds the WeChat user to the account typed into the form and signs the member in with it. Like
// requestNewClient, it uses the token fetched at the start of the WeChat sign-in.
void SignInPopUp::requesOldClient(const SharingClient::User &user)
{
    Button *bind = weiXinLogin->loginBtn;
    bind->setBackgroundImage(Images::named(QStringLiteral("img_zcxzh_anniuqd_chang_hui")));
    bind->setUserInteractionEnabled(false);
    // Watches the panel and reaches the button through it, so one test is enough before both
    // calls.
    const auto restore = [panel = QPointer<loginView>(weiXinLogin)] {
        if (!panel)
            return;
        panel->loginBtn->setBackgroundImage(Images::named(QStringLiteral("img_zcxzh_anniuqd_chang")));
        panel->loginBtn->setUserInteractionEnabled(true);
    };
    const QString userName = weiXinLogin->acountField->text();
    // Captured by the reply handler, so the password stored is the one sent, even if the field
    // changes meanwhile.
    const QString boundPassword = weiXinLogin->passWordField->text();
    AppState *app = AppState::shared();
    HttpSession::get(
        SignInRequests::oldUserLoginUrl(GetIPUtil::getIP(), weChatUser(user), app->UUID, app->WANIPAdress, userName,
                                        boundPassword),
        {}, sentOnce(getAHTTPSessionManager(app->loginToken, true)), this,
        [this, user, boundPassword, restore](const QJsonValue &value) {
            restore();
            const QJsonObject reply = value.toObject();
            // A refusal leaves the form open with its texts, ready for another try.
            if (!succeeded(reply))
                return alertMessage(reply);
            // The shared user has to be complete before the closing starts, since
            // continueAfterSignIn runs at its end.
            signedInFromWeChat(reply, user, boundPassword);
            removeOldUser();
        },
        [restore](const HttpFailure &) { restore(); });
}

// Ends both WeChat account paths. The caller gives the off-screen centre because the choice panel
// and the bind form are parked in different places.
void SignInPopUp::closeAfterWeChat(View *panel, const QPointF &hiddenCentre)
{
    Animation::animate(
        this, kWeixinSeconds,
        [this, panel, hiddenCentre] {
            boomView->setAlpha(0);
            panel->setCenter(hiddenCentre);
        },
        [this](bool) {
            // Both WeChat panels are listed, whichever one was open, so one handler serves both
            // callers.
            for (View *view : QList<View *>{regView, boomView, boom, logView, newAndOld, weiXinLogin})
                view->removeFromSuperview();
            continueAfterSignIn(false);
        });
}

// On a screen of 375 by 667 the panel leaves to the centre (187.5, 802), half its height of 270
// below the lower edge.
void SignInPopUp::removeNewUser() { closeAfterWeChat(newAndOld, choiceHiddenFrame().center()); }

// Uses the same parked centre as guanbiWeixinLogin, but goes on to finish the sign-in.
void SignInPopUp::removeOldUser() { closeAfterWeChat(weiXinLogin, parkedCentre(weiXinLogin)); }
