// SignInPopUp: the registration panel, its field checks (shared with the
// WeChat account-setting panel) and the direct log-in.
#include "account/SignInPopUp.h"

#include "Common/AppState.h"
#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "account/RegistProtocolVC.h"
#include "account/registerView.h"
#include "account/RegisterFieldCheck.h"
#include "account/SignInRequests.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/TextField.h"
#include "platform/views/ViewController.h"
#include "ui/CustomAlertView.h"
#include "ui/UncertainOutcome.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The platform's default request time-out, for the requests that set none.
constexpr int kRegisterTimeoutMs = 60000;

// Copies the texts in the order account, password, repeated password, nickname. The list is
// positional, so it has to follow the order that RegisterFieldCheck::Fields expects.
RegisterFieldCheck::Fields fieldsOfPanel(const registerView *panel)
{
    return {panel->acountField->text(), panel->passField->text(), panel->pass2Field->text(), panel->nickname->text()};
}

}  // namespace

// A visible souceLable is more than a hint: readyToRegister refuses while it is shown.
void SignInPopUp::showRegisterMessage(registerView *panel, const QString &message)
{
    panel->souceLable->setText(message);
    panel->souceLable->setHidden(false);
}

// Checks one field as the member leaves it. The panel is found through the field's superview, so
// the fields must sit directly on a registerView; those of a log-in panel fall out at the first
// test.
void SignInPopUp::textFieldDidEndEditing(TextField *field)
{
    auto *panel = qobject_cast<registerView *>(field->superview());
    if (!panel || (panel != regView && panel != weiXinregView))
        return;
    // A reference, so the result lands in the flag of the panel that was edited and the other
    // panel's flag is untouched.
    bool &flag = panel == regView ? quRegister : quRegister2;
    // No outcome means there is nothing to judge for this field, and both label and flag stay as
    // they were.
    const auto outcome = RegisterFieldCheck::check(field->tag(), fieldsOfPanel(panel));
    if (!outcome)
        return;
    if (outcome->message.isEmpty()) {
        panel->souceLable->setHidden(true);
        flag = true;
        return;
    }
    showRegisterMessage(panel, outcome->message);
    // A message can be shown without counting as a failure; the flag drops only when the outcome
    // says Fail.
    if (outcome->flag == RegisterFieldCheck::Outcome::Flag::Fail)
        flag = false;
}

// Stops at the first field with a message: if 100 passes and 101 does not, the message of 101 is
// shown and 102 is not tried. The flag becomes true only after every listed tag has passed.
bool SignInPopUp::checkAllRegisterFields(registerView *panel, bool &flag)
{
    // A field that passes would hide the message of one that failed before:
    // every field is checked again. The nickname is never sent; it is
    // checked when the member gave one.
    QList<int> tags{100, 101, 102};
    if (!panel->nickname->text().isEmpty())
        tags.append(104);
    const RegisterFieldCheck::Fields fields = fieldsOfPanel(panel);
    for (int tag : tags) {
        const auto outcome = RegisterFieldCheck::check(tag, fields);
        // The outcome is read without a test, so each tag in the list must be one for which
        // RegisterFieldCheck::check gives an outcome.
        if (outcome->message.isEmpty())
            continue;
        showRegisterMessage(panel, outcome->message);
        if (outcome->flag == RegisterFieldCheck::Outcome::Flag::Fail)
            flag = false;
        // Returns false for any message, even one that leaves the flag alone.
        return false;
    }
    panel->souceLable->setHidden(true);
    flag = true;
    return true;
}

// The gate for both registration panels; the caller passes its own agreement and flag. Empty
// fields are reported first, then a missing agreement, then the field rules, so the member sees
// one complaint at a time.
bool SignInPopUp::readyToRegister(registerView *panel, bool agreed, bool &flag)
{
    panel->endEditing();
    animateToCentre(panel, shownCentre(panel));
    // The order of the table is the order of reporting: with all three fields empty, only the
    // account message appears.
    const struct {
        TextField *field;
        const char *message;
    } required[] = {{panel->acountField, "账号不能为空"}, {panel->passField, "密码不能为空"}, {panel->pass2Field, "请确认密码"}};
    for (const auto &item : required) {
        if (item.field->text().isEmpty()) {
            showRegisterMessage(panel, QString::fromUtf8(item.message));
            return false;
        }
    }
    if (!agreed) {
        CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), QStringLiteral("请阅读并同意《注册协议》"), {});
        return false;
    }
    if (!checkAllRegisterFields(panel, flag) || !flag)
        return false;
    // Any of the four labels still visible blocks the request, even though the field rules have
    // passed.
    for (Label *label : {panel->souceLable, panel->tishiNick, panel->tishiPass, panel->tishiPassword})
        if (!label->isHidden())
            return false;
    return true;
}

// Sends nothing about the account yet: it locks the button and fetches a token, whose reply calls
// regist.
void SignInPopUp::trueRegisterBtnClick()
{
    if (!readyToRegister(regView, m_yeyiBool, quRegister))
        return;
    regView->trueRegisterBtn->setBackgroundImage(Images::named(QStringLiteral("zc-anniu-chang_hui")));
    regView->trueRegisterBtn->setUserInteractionEnabled(false);
    getBeforeLginAcessToken(QStringLiteral("zhuce"));
}

// Keeps the image visible exactly while m_yeyiBool is true. The image takes the old value, so it
// has to be set before the flag flips.
void SignInPopUp::zhucexieyiImage()
{
    regView->xieyiImag->setHidden(m_yeyiBool);
    m_yeyiBool = !m_yeyiBool;
}

// Serves the agreement links of both the registration panel and the WeChat account panel.
void SignInPopUp::xieyiButton()
{
    m_host.signInScreen()->navigationController()->pushViewController(new RegistProtocolVC, true);
}

// Runs from the token reply, so the Bearer token in AppState is fresh. A success leads to
// tugologinWith, a refusal to uidateUI.
void SignInPopUp::regist()
{
    const QString userName = regView->acountField->text();
    const QString sentPassword = regView->passField->text();
    const QString pid = regView->recPeople->text().isEmpty() ? QStringLiteral("0") : regView->recPeople->text();
    AppState *app = AppState::shared();
    HttpRequestOptions options = sentOnce(getAHTTPSessionManager(app->loginToken, true));
    options.timeoutMs = kRegisterTimeoutMs;
    HttpSession::getText(
        SignInRequests::registerUrl(GetIPUtil::getIP(), userName, sentPassword, pid, app->WANIPAdress), options, this,
        [this, userName, sentPassword](const QString &body) {
            const QJsonObject reply = QJsonDocument::fromJson(body.toUtf8()).object();
            // Kept in a member because a successful registration shows it much later, after the
            // direct log-in has closed the panels.
            m_zhuceMsg = Strings::textForm(reply.value(QStringLiteral("msg")));
            if (Strings::integerValue(reply.value(QStringLiteral("flag"))) != 1)
                return uidateUI(m_zhuceMsg);
            UserManager *user = UserManager::sharedUser();
            user->setUser_name(userName);
            user->setPassword(sentPassword);
            tugologinWith();
        },
        [this](const HttpFailure &) {
            // A request that failed here may still have reached the server, so the member is told
            // of an uncertain outcome, not of a plain failure. The button comes back through the
            // callback.
            UncertainOutcome::tell(UncertainOutcome::newAccount, {}, QStringLiteral("请检查您的网络"),
                                   [self = QPointer(this)] {
                                       if (self)
                                           self->restoreRegisterButton();
                                   });
        });
}

// Works on a copy, so m_zhuceMsg keeps its form. Each "(" starts a new line: "A(B)" becomes "A",
// then "(B)" below it. An empty message becomes the network text.
void SignInPopUp::uidateUI(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1Char('('), QStringLiteral("\n("));
    if (shown.isEmpty())
        shown = QStringLiteral("您的网络太差了");
    CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), shown, [self = QPointer(this)](const QString &) {
        if (self)
            self->restoreRegisterButton();
    });
}

// Prepares everything login reads before calling it: the name and password, the stored mark that
// makes updateLoginUI show the welcome text, and zhijieLog, which turns login away from the log-in
// panel's fields. The token fetched for the registration is used again.
void SignInPopUp::tugologinWith()
{
    m_password = regView->passField->text();
    m_username = regView->acountField->text();
    UserDefaults::standard().setString(QStringLiteral("注"), QStringLiteral("注册"));
    UserDefaults::standard().synchronize();
    zhijieLog = true;
    login();
}
