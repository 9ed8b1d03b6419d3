// AppDelegate: returning to the foreground, the server configuration and the newest version.
#include "app/AppDelegate.h"

#include "Common/AppSettings.h"
#include "Common/AppState.h"
#include "Common/GetIPUtil.h"
#include "Common/WPHTTPSessionManager.h"
#include "app/AppVersion.h"
#include "platform/core/Strings.h"
#include "platform/outside/PushClient.h"
#include "platform/views/Application.h"
#include "ui/CustomAlertView.h"

#include <QUrl>

namespace {

const QString versionTitle = QStringLiteral("提示");
const QString versionText = QStringLiteral("检测到有新版本");

// Sibling builds that are updated from the operator's fixed update page.
bool updatesFromFixedPage(const QString &bundleIdentifier)
{
    static const QStringList builds{QStringLiteral("com.qvm.Brindlet"), QStringLiteral("com.pellam.drue271"),
                                    QStringLiteral("com.qvm.ZELK")};
    return builds.contains(bundleIdentifier);
}

QUrl fixedUpdatePage()
{
    return QUrl(QStringLiteral("http://%1/zelk/gengxin.html").arg(AppSettings::value(QStringLiteral("updatePageHost"))));
}

}  // namespace

HttpRequestOptions AppDelegate::getAHTTPSessionManager() { return WPHTTPSessionManager::plainClient(); }

void AppDelegate::applicationDidEnterBackground() { PushClient::shared().resetBadge(); }

void AppDelegate::applicationWillEnterForeground()
{
    PushClient::shared().resetBadge();
    requestAppInfo();
    if (AppVersion::runningValue() < AppState::shared()->netVersion)
        return;
    HttpSession::get(
        GetIPUtil::getIP() + QStringLiteral("/api/user/GetAppVersion"), {}, getAHTTPSessionManager(), this,
        [this](const QJsonValue &reply) { handleVersionReply(reply.toObject()); }, [](const HttpFailure &) {});
}

void AppDelegate::requestAppInfo()
{
    HttpSession::get(
        GetIPUtil::getIP() + QStringLiteral("/api/user/getconfig"), {}, getAHTTPSessionManager(), this,
        [this](const QJsonValue &reply) {
            const QJsonObject config = reply.toObject();
            if (Strings::integerValue(config.value(QStringLiteral("flag"))) == 1)
                AppState::shared()->hxisenable = Strings::textForm(config.value(QStringLiteral("hxisenable")));
        },
        [](const HttpFailure &) {});
}

void AppDelegate::handleVersionReply(const QJsonObject &reply)
{
    if (Strings::integerValue(reply.value(QStringLiteral("flag"))) != 1)
        return;
    const float offered = float(Strings::doubleValue(reply.value(QStringLiteral("ios_version"))));
    if (!(AppVersion::runningValue() < offered))
        return;
    const QString iosUrl = Strings::textForm(reply.value(QStringLiteral("ios_url")));
    if (Strings::textForm(reply.value(QStringLiteral("ios_auto_isenable"))) == QStringLiteral("0")) {
        CustomAlertView::sharedAlert()->urlDownViewclickOkBlock(
            [iosUrl](const QString &) { Application::openURL(QUrl(iosUrl)); });
        return;
    }
    AppState *app = AppState::shared();
    app->netVersion = offered;
    const QString bundleIdentifier = AppSettings::value(QStringLiteral("bundleIdentifier"));
    if (updatesFromFixedPage(bundleIdentifier)) {
        CustomAlertView::sharedAlert()->alertViewWithTitle(
            versionTitle, versionText, [](const QString &) { Application::openURL(fixedUpdatePage()); });
        return;
    }
    if (const auto address = AppVersion::installAddress(iosUrl, bundleIdentifier))
        app->versionUrl = *address;
    goMainTabbarVC();
    CustomAlertView::sharedAlert()->alertViewWithTitle(
        versionTitle, versionText,
        [app](const QString &) { Application::openURL(QUrl(app->versionUrl.get())); });
}
