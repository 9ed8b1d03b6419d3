// SignInPopUp: the client-credential token, the log-in request and what
// follows a sign-in.
#include "account/SignInPopUp.h"

#include "Common/AppSettings.h"
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "account/loginView.h"
#include "account/registerView.h"
#include "account/SignInRequests.h"
#include "account/WelcomeText.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/outside/PushClient.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/TextField.h"
#include "ui/CustomAlertView.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr double kLoginPanelSeconds = 0.3;
constexpr int kAliasSequence = 7788;
// The platform's default request time-out, for the requests that set none.
constexpr int kDefaultTimeoutMs = 60000;
// Must stay equal to the key that tugologinWith writes as a literal; otherwise updateLoginUI would
// not find the mark of a fresh registration.
const QString registeredKey = QStringLiteral("注");

}  // namespace

// Builds the options shared by the token, log-in, registration and WeChat requests. With isLogin
// true the token goes out as "Bearer <token>"; with false it is taken as encoded client
// credentials and goes out as "Basic <token>".
HttpRequestOptions SignInPopUp::getAHTTPSessionManager(const QString &token, bool isLogin)
{
    HttpRequestOptions options;
    // Text that is no number gives 0 here. login and regist replace this value with a time-out of
    // their own.
    options.timeoutMs = AppSettings::value(QStringLiteral("requestTimeoutMs")).toInt();
    options.headers.append({"Authorization", (isLogin ? QStringLiteral("Bearer %1") : QStringLiteral("Basic %1")).arg(token).toUtf8()});
    return options;
}

// Locks the button first, because two requests follow one another: the token, then login from the
// token's reply.
void SignInPopUp::trueLoginClick()
{
    logView->loginBtn->setBackgroundImage(Images::named(QStringLiteral("dl-anniu-chang_hui")));
    logView->loginBtn->setUserInteractionEnabled(false);
    getBeforeLginAcessToken(QStringLiteral("normal"));
}

// Every kind of sign-in starts here, since the server wants a token before it takes the real
// request. The mode is carried through the reply and picks the next step: "normal" logs in,
// "weixin" asks about the WeChat user, "zhuce" registers.
void SignInPopUp::getBeforeLginAcessToken(const QString &mode)
{
    const QString credentials = Strings::base64(AppSettings::value(QStringLiteral("tokenClientCredentials")).toUtf8());
    HttpSession::post(
        GetIPUtil::getIP() + QStringLiteral("/Token"), {{QStringLiteral("grant_type"), QStringLiteral("client_credentials")}},
        getAHTTPSessionManager(credentials, false), this,
        [this, mode](const QJsonValue &reply) {
            // A reply that is no JSON object and one without a usable access_token both end like a
            // failed request, so no later step runs with an empty token.
            if (!reply.isObject())
                return showTokenFailure();
            // Kept in AppState because later requests read it there. The new-user and bind
            // requests of the WeChat path fetch none themselves and rely on this one.
            AppState::shared()->loginToken = Strings::textForm(reply.toObject().value(QStringLiteral("access_token")));
            if (AppState::shared()->loginToken.get().isEmpty())
                return showTokenFailure();
            // The "weixin" step needs thirdUserInf, which thirdPartyLogin fills before it asks for
            // the token.
            if (mode == QLatin1String("normal"))
                login();
            else if (mode == QLatin1String("weixin") && thirdUserInf)
                requsetThirdPartyLogin(*thirdUserInf);
            else if (mode == QLatin1String("zhuce"))
                regist();
        },
        [this](const HttpFailure &) { showTokenFailure(); });
}

// Does not know which mode asked for the token, so it calls jihuoanniu and restoreWeixinButton
// alike once the alert is answered.
void SignInPopUp::showTokenFailure()
{
    CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), QStringLiteral("登录失败"),
                                                       [self = QPointer(this)](const QString &) {
                                                           if (!self)
                                                               return;
                                                           self->jihuoanniu();
                                                           self->restoreWeixinButton();
                                                       });
}

// Takes the name and password from the log-in panel, or from m_username and m_password when
// tugologinWith calls it straight after a registration. Both cases end in updateLoginUI unless the
// request itself fails.
void SignInPopUp::login()
{
    QString userName = logView->acountField->text();
    QString sentPassword = logView->passWordField->text();
    // The members are emptied as soon as they are copied, so the password does not linger in them.
    // zhijieLog stays set here because the failure handler and updateLoginUI still have to know
    // which panel is open.
    if (zhijieLog) {
        userName = m_username;
        sentPassword = m_password;
        m_username.clear();
        m_password.clear();
    }
    AppState *app = AppState::shared();
    HttpRequestOptions options = getAHTTPSessionManager(app->loginToken, true);
    options.timeoutMs = kDefaultTimeoutMs;
    HttpSession::postBody(
        GetIPUtil::getIP() + QStringLiteral("/Api/User/login"),
        SignInRequests::loginBody(userName, sentPassword, app->UUID, app->WANIPAdress), options, this,
        [this, sentPassword](const QByteArray &data) {
            // Data that does not parse gives an empty object, which ends in the branch below with
            // no message; updateLoginUI then shows its network text.
            const QJsonObject reply = QJsonDocument::fromJson(data).object();
            if (Strings::textForm(reply.value(QStringLiteral("flag"))) != QLatin1String("1")) {
                const QJsonValue msg = reply.value(QStringLiteral("msg"));
                updateLoginUI(msg.isString() ? msg.toString() : QString());
                return;
            }
            UserManager *user = UserManager::sharedUser();
            // Has to come before updateLoginUI, which reads memberid for the push alias. The
            // password is set after the server's values, so none of them can replace the one just
            // used.
            user->setValuesForKeys(reply.value(QStringLiteral("result")).toObject().toVariantMap());
            user->setPassword(sentPassword);
            Common::logOutOfServiceDesk();
            updateLoginUI(QStringLiteral("1"));
        },
        [this](const HttpFailure &) {
            restoreLoginButton();
            // The registration's direct log-in leaves its button usable too.
            if (zhijieLog)
                restoreRegisterButton();
            Common::showLoginSuccView(QStringLiteral("请检查您的网络"));
        });
}

// The text doubles as the outcome: "1" means signed in, anything else is the message to show, and
// an empty text becomes the network message. The WeChat path calls it with "1" too when the WeChat
// user already has an account.
void SignInPopUp::updateLoginUI(const QString &text)
{
    const QString memberid = UserManager::sharedUser()->memberid();
    // A null member id is sent as the text "(null)".
    PushClient::shared().setAlias(memberid.isNull() ? QStringLiteral("(null)") : memberid, kAliasSequence,
                                  [](int code, const QString &alias, int sequence) {
                                      qInfo("push alias: code %d, alias %s, sequence %d", code, qPrintable(alias), sequence);
                                  });
    if (text != QLatin1String("1")) {
        CustomAlertView::sharedAlert()->alertViewWithTitle(
            QStringLiteral("提示"), text.isEmpty() ? QStringLiteral("您的网络太差了") : text,
            [self = QPointer(this)](const QString &) {
                if (self)
                    self->jihuoanniu();
            });
        return;
    }
    NotificationCenter::defaultCenter().post(QStringLiteral("getLottery"));
    logView->endEditing();
    // Copied so that the animation and its completion handler, which runs later, act on the same
    // value even if the member changes in between.
    const bool direct = zhijieLog;
    Animation::animate(
        this, kLoginPanelSeconds,
        [this, direct] {
            boomView->setAlpha(0);
            logView->setCenter(parkedCentre(logView));
            if (direct)
                regView->setCenter(parkedCentre(regView));
        },
        [this, direct](bool) {
            // The buttons come back after the panels have slid away, so they cannot be tapped
            // during the closing.
            restoreLoginButton();
            if (direct)
                restoreRegisterButton();
            UserDefaults &defaults = UserDefaults::standard();
            // The mark left by tugologinWith shows that this log-in follows a registration. It is
            // removed before the alert so that the welcome text from m_zhuceMsg appears once and
            // not at the next log-in.
            if (defaults.stringForKey(registeredKey) == QStringLiteral("注册")) {
                defaults.removeObject(registeredKey);
                const QString title = QStringLiteral("提示");
                // Without a coloured form the message is shown as plain text.
                if (const auto coloured = WelcomeText::coloured(m_zhuceMsg))
                    CustomAlertView::sharedAlert()->alertViewWithTitle(title, *coloured, {});
                else
                    CustomAlertView::sharedAlert()->alertViewWithTitle(title, m_zhuceMsg, {});
            }
            for (View *panel : QList<View *>{regView, boomView, boom, logView})
                panel->removeFromSuperview();
            continueAfterSignIn(true);
        });
}

// Last step of a sign-in, run when the panels are gone. Unless m_isFromShouYe is set, the host
// shows the tab m_loginIndex; otherwise shouYeBlc is told "yes", if one was given. byLogIn is true
// from updateLoginUI and false after a new or bound WeChat account.
void SignInPopUp::continueAfterSignIn(bool byLogIn)
{
    if (!m_isFromShouYe)
        m_host.showSignedInTab(m_loginIndex, byLogIn);
    else if (shouYeBlc)
        shouYeBlc(QStringLiteral("yes"));
}
