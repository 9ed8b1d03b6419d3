/*
 * Sends API requests through HttpSession and hands the JSON reply, or a fixed failure text, back
 * to the screen that asked. The public GET and POST calls pick the shared client's options, plain
 * or passed through sentOnce(), and meet in get() and post(), which run the envelope's pop-ups
 * before the caller's block. Uploads and the chat registration go straight to HttpSession and skip
 * those pop-ups. The sign-out alerts share one file-level marker, so overlapping replies raise a
 * single alert, whose OK leads to Common::forcedSignOut().
 */
#include "Common/AFHttpRequestManager.h"

#include "Common/AppHooks.h"
#include "Common/AppSettings.h"
#include "Common/Common.h"
#include "Common/GetIPUtil.h"
#include "Common/MemberRequests.h"
#include "Common/WPHTTPSessionManager.h"
#include "platform/core/Strings.h"

#include <QJsonObject>
#include <QLoggingCategory>

#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcEnvelope, "tavoran.net.envelope")

enum class Method { Get, Post };

const QString tip = QStringLiteral("提示");

void showAlert(const QString &text, AppHooks::Action ok)
{
    // The hook is an empty std::function until the app installs it, and calling an empty one
    // throws. With no hook, `ok` is dropped without running.
    if (const auto &alert = AppHooks::installed().alert)
        alert(tip, text, std::move(ok));
}

// Lives while the sign-out alert is shown or waiting: its OK block holds it.
std::weak_ptr<void> signOutAlert;

// The alert of a ban or a removal, whose OK signs the member out: one at a
// time, however many replies carry the code.
void showSignOutAlert(const QString &text)
{
    // The marker lives exactly as long as some copy of the alert's action. An alert thrown away
    // without its OK therefore frees it too, and the next code can raise an alert again.
    if (!signOutAlert.expired()) {
        qCInfo(lcEnvelope) << "a sign-out alert already stands; another reply's is dropped";
        return;
    }
    // The value of the bool is not read; only its ownership counts. Once this local pointer is
    // gone, the action below is the sole owner.
    auto standing = std::make_shared<bool>();
    signOutAlert = standing;
    showAlert(text, [standing] {
        // The running action still holds the marker, so it is let go by hand before the sign-out.
        // Otherwise a code that arrives during forcedSignOut() would count as a repeat and be
        // dropped.
        signOutAlert.reset();
        Common::forcedSignOut();
    });
}

void showDroppedNotice()
{
    if (const auto &droppedNotice = AppHooks::installed().droppedNotice)
        droppedNotice();
}

// The pop-ups of the reply envelope; GET and POST differ on -2 and 0.
void handleEnvelope(Method method, const QJsonValue &reply)
{
    // An array, a text or null carries no flag. It raises no pop-up here, and get() and post()
    // still pass it on to the caller.
    if (!reply.isObject())
        return;
    const QJsonObject envelope = reply.toObject();
    switch (Strings::integerValue(envelope.value(QStringLiteral("flag")))) {
    case -2:
        // A GET with -2 gives the notice only while a member is signed in, so a late GET reply
        // stays quiet once loginQuit() has cleared the guid. A POST gives it in either case.
        if (method == Method::Post || Common::userIsLogin())
            showDroppedNotice();
        break;
    case -3:
        showSignOutAlert(QStringLiteral("您的账号已被封禁"));
        break;
    case -4:
        // Unlike -3, which has a fixed text, -4 shows the words the server sent in "msg".
        showSignOutAlert(Strings::textForm(envelope.value(QStringLiteral("msg"))));
        break;
    case 0:
        // The empty action means the alert's OK has nothing more to run. A GET with 0 shows
        // nothing, so its caller has to look at the flag itself.
        if (method == Method::Post)
            showAlert(Strings::textForm(envelope.value(QStringLiteral("msg"))), {});
        break;
    default:
        break;
    }
}

}  // namespace

AFHttpRequestManager::AFHttpRequestManager(QObject *parent) : QObject(parent) {}

// Looks at the flag alone, not at the request's method or at whether a member is signed in. Keep
// the three codes in step with the cases of handleEnvelope().
bool AFHttpRequestManager::signsOut(const QJsonValue &reply)
{
    const qint64 flag = Strings::integerValue(reply.toObject().value(QStringLiteral("flag")));
    return flag == -2 || flag == -3 || flag == -4;
}

void AFHttpRequestManager::handleSignOutCodes(const QJsonValue &reply)
{
    // The filter comes first because a POST's flag 0 would otherwise raise the "msg" alert. For
    // example, a reply with flag -3 shows the ban alert here, and one with flag 0 does nothing.
    if (signsOut(reply))
        handleEnvelope(Method::Post, reply);
}

const QString &AFHttpRequestManager::getFailureText()
{
    static const QString text = QStringLiteral("网络不给力,请检查网络");
    return text;
}

const QString &AFHttpRequestManager::postFailureText()
{
    static const QString text = QStringLiteral("亲,网络不给力呦");
    return text;
}

void AFHttpRequestManager::httpGetManager(const QString &url, const QVariantMap &params, QObject *context,
                                          Success success, Failure failed)
{
    get(url, params, WPHTTPSessionManager::sharedClient(), context, std::move(success), std::move(failed));
}

void AFHttpRequestManager::httpGetOnce(const QString &url, const QVariantMap &params, QObject *context,
                                       Success success, Failure failed)
{
    get(url, params, sentOnce(WPHTTPSessionManager::sharedClient()), context, std::move(success), std::move(failed));
}

void AFHttpRequestManager::httpPostManager(const QString &url, const QVariantMap &params, QObject *context,
                                           Success success, Failure failed)
{
    post(url, params, WPHTTPSessionManager::sharedClient(), context, std::move(success), std::move(failed));
}

void AFHttpRequestManager::httpPostOnce(const QString &url, const QVariantMap &params, QObject *context,
                                        Success success, Failure failed)
{
    post(url, params, sentOnce(WPHTTPSessionManager::sharedClient()), context, std::move(success), std::move(failed));
}

void AFHttpRequestManager::get(const QString &url, const QVariantMap &params, const HttpRequestOptions &options,
                               QObject *context, Success success, Failure failed)
{
    // The blocks capture no `this`, which is what lets a GET reply be delivered after this object
    // is deleted. Keep members of the object out of them.
    HttpSession::get(
        url, params, options, MemberRequests::forScreen(context),
        [success](const QJsonValue &reply) {
            // Runs before the caller's block and outside its test, so the pop-ups appear even when
            // no success block was given.
            handleEnvelope(Method::Get, reply);
            if (success)
                success(reply);
        },
        [failed](const HttpFailure &) {
            if (failed)
                failed(getFailureText());
        });
}

void AFHttpRequestManager::post(const QString &url, const QVariantMap &params, const HttpRequestOptions &options,
                                QObject *context, Success success, Failure failed)
{
    // A QPointer turns null when the object is deleted, so the blocks can tell that the client is
    // gone. A plain `this` would dangle there.
    QPointer<AFHttpRequestManager> self(this);
    HttpSession::post(
        url, params, options, MemberRequests::forScreen(context),
        [self, success](const QJsonValue &reply) {
            // Stands outside the `self` test on purpose: a ban must still raise its alert when the
            // client that posted is already gone.
            handleEnvelope(Method::Post, reply);
            if (self && success)
                success(reply);
        },
        [self, failed](const HttpFailure &) {
            if (self && failed)
                failed(postFailureText());
        });
}

void AFHttpRequestManager::HttpPostImgManager(const QString &url, const QVariantMap &params,
                                              const std::optional<QByteArray> &formData, const QString &fileName,
                                              QObject *context, Success success, Failure failed)
{
    std::optional<HttpFilePart> file;
    // Only a missing `formData` leaves the file part out. A present but empty byte array still
    // makes a part with no content.
    if (formData)
        file = HttpFilePart{*formData, fileName, QStringLiteral("aaa.png"), QStringLiteral("png")};
    QPointer<AFHttpRequestManager> self(this);
    // A caller that wants the pop-ups of the sign-out codes for an upload can pass the reply to
    // handleSignOutCodes().
    HttpSession::postMultipart(
        url, params, file, sentOnce(WPHTTPSessionManager::sharedClient()), MemberRequests::forScreen(context),
        [self, success](const QJsonValue &reply) {
            if (self && success)
                success(reply);
        },
        [self, failed](const HttpFailure &) {
            if (self && failed)
                failed(postFailureText());
        });
}

void AFHttpRequestManager::httpPostRegistOldHXUser(const QString &userName, QObject *context, TextSuccess success,
                                                   Failure failed)
{
    QPointer<AFHttpRequestManager> self(this);
    HttpSession::post(
        GetIPUtil::getIP() + QStringLiteral("/api/user/HuanXinRegister"), {{QStringLiteral("username"), userName}},
        sentOnce(WPHTTPSessionManager::sharedClient()), MemberRequests::forScreen(context),
        [self, success](const QJsonValue &reply) {
            // The flag goes out as text and is not judged here, so a refused registration also
            // arrives through `success`. `failed` is for transport failures.
            if (self && success)
                success(Strings::textForm(reply.toObject().value(QStringLiteral("flag"))));
        },
        [self, failed](const HttpFailure &) {
            if (self && failed)
                failed(postFailureText());
        });
}

void AFHttpRequestManager::getKeFuHuanYingYu(const QString &token, QObject *context, Success)
{
    // The arg() call with four texts fills the places in one pass, so a "%1" inside a setting or
    // the token is not replaced again.
    const QString url = QStringLiteral("http://%1/v1/Tenants/%2/robots/welcome?orgName=%3&token=%4")
                            .arg(AppSettings::value(QStringLiteral("customerServiceWelcomeHost")),
                                 AppSettings::value(QStringLiteral("customerServiceTenantId")),
                                 AppSettings::value(QStringLiteral("customerServiceOrgName")), token);
    // The context goes in as it is, without MemberRequests::forScreen(), so this request is tied
    // to the screen alone.
    HttpSession::get(
        url, {}, WPHTTPSessionManager::plainClient(), context,
        [](const QJsonValue &) { qInfo("customer-service welcome: answered"); },
        [](const HttpFailure &failure) { qInfo("customer-service welcome: failed (%d)", failure.httpStatus); });
}
