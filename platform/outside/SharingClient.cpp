/*
 * Answers sign-in and sharing requests for one process-wide client. Registration stores the key
 * and platforms and keeps the WeChat configuration that the caller's handler fills in. Sign-in
 * goes to the authorisation set on the client, or else fails with a text. Sharing decides its
 * outcome at once, and only e-mail can succeed. The results produced here are posted to the main
 * thread, so they arrive after the call has returned.
 */
#include "platform/outside/SharingClient.h"

#include "platform/core/Dispatch.h"
#include "platform/views/Application.h"

#include <QPointer>

namespace {

QUrl mailAddress(const SharingClient::ShareContent &content)
{
    QString body = content.text;
    if (!content.link.isEmpty())
        body += (body.isEmpty() ? QString() : QStringLiteral("\n")) + content.link.toString();
    // Both values are percent-encoded before joining, so a title such as "A&B" becomes "A%26B" and
    // cannot start a new field of the address; the line break before the link becomes "%0A".
    return QUrl::fromEncoded("mailto:?subject=" + QUrl::toPercentEncoding(content.title) +
                             "&body=" + QUrl::toPercentEncoding(body));
}

}  // namespace

SharingClient &SharingClient::shared()
{
    static SharingClient client;
    return client;
}

void SharingClient::registerActivePlatforms(const QString &appKey, const QList<int> &platforms,
                                            const ImportHandler &onImport,
                                            const ConfigurationHandler &onConfiguration)
{
    m_appKey = appKey;
    m_platforms = platforms;
    for (int platform : platforms) {
        if (onImport)
            onImport(platform);
        // Each platform starts from a blank configuration, so without a handler registering WeChat
        // again clears the stored one.
        WeChatConfiguration configuration;
        if (onConfiguration)
            onConfiguration(platform, configuration);
        if (platform == WeChat)
            m_weChat = configuration;
    }
}

QString SharingClient::notInstalledError() { return QStringLiteral("您尚未安装微信，请下载安装"); }

void SharingClient::loginWithPlatform(int platform, const UserSync &onUserSync, const LoginResult &onLoginResult)
{
    if (m_authorization) {
        m_authorization->authorize(platform, onUserSync, onLoginResult);
        return;
    }
    dispatch::mainAsync([onLoginResult] {
        if (onLoginResult)
            onLoginResult(ResponseState::Fail, {}, notInstalledError());
    });
}

QString SharingClient::smsUnavailableError() { return QStringLiteral("此设备不能发送短信"); }

QString SharingClient::mailUnavailableError() { return QStringLiteral("没有可以发送邮件的程序"); }

void SharingClient::share(const ShareContent &content, ShareTarget target, QObject *context, ShareResult onResult)
{
    ResponseState outcome = ResponseState::Fail;
    QString error;
    switch (target) {
    case ShareTarget::WeChatChat:
    case ShareTarget::WeChatMoments:
        error = notInstalledError();
        break;
    case ShareTarget::Sms:
        error = smsUnavailableError();
        break;
    case ShareTarget::Email: {
        const QUrl address = mailAddress(content);
        if (Application::canOpenURL(address)) {
            Application::openURL(address);
            // Success means that the address was handed over for opening, not that a mail was
            // sent.
            outcome = ResponseState::Success;
        } else {
            error = mailUnavailableError();
        }
        break;
    }
    }
    dispatch::mainAsync(QPointer<QObject>(context), [onResult, outcome, error] {
        if (!onResult)
            return;
        onResult(ResponseState::Begin, {});
        onResult(outcome, error);
    });
}
