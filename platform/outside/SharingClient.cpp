#include "platform/outside/SharingClient.h"

#include "platform/core/Dispatch.h"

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
        WeChatConfiguration configuration;
        if (onConfiguration)
            onConfiguration(platform, configuration);
        if (platform == WeChat)
            m_weChat = configuration;
    }
}

QString SharingClient::notInstalledError() { return QStringLiteral("WeChat is not installed"); }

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
