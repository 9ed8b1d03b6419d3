// AppDelegate: returning to the foreground, the server configuration and the newest version.
#include "app/AppDelegate.h"

#include "Common/AppState.h"
#include "Common/AppVersion.h"
#include "Common/GetIPUtil.h"
#include "Common/WPHTTPSessionManager.h"
#include "platform/core/Strings.h"
#include "platform/outside/LocalNotifications.h"
#include "platform/outside/PushClient.h"
#include "ui/VersionPrompts.h"

HttpRequestOptions AppDelegate::getAHTTPSessionManager() { return WPHTTPSessionManager::plainClient(); }

void AppDelegate::applicationDidEnterBackground() { PushClient::shared().resetBadge(); }

void AppDelegate::applicationWillEnterForeground()
{
    LocalNotifications::cancelAll();
    PushClient::shared().resetBadge();
    // Asked before the version test, so that the configuration is refreshed even when the test
    // returns early.
    requestAppInfo();
    // Asks nothing when a newer version is already known: running 105 against a known 110 returns
    // here, while 110 against 110 goes on to ask.
    if (AppVersion::runningValue() < AppState::shared()->netVersion)
        return;
    // A failed request is dropped without a message; the next return to the foreground asks again.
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
            // Taken over only when the reply's flag is 1; after any other reply or a failure the
            // switch keeps its earlier value.
            if (Strings::integerValue(config.value(QStringLiteral("flag"))) == 1)
                AppState::shared()->hxisenable = Strings::textForm(config.value(QStringLiteral("hxisenable")));
        },
        [](const HttpFailure &) {});
}

void AppDelegate::handleVersionReply(const QJsonObject &reply)
{
    // The rebuild of the root is handed over as a callback, so the prompts decide if and when it
    // runs.
    VersionPrompts::answer(reply, VersionPrompts::Asker::ReturnToForeground, [this] { goMainTabbarVC(); });
}
