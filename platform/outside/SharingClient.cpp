#include "platform/outside/SharingClient.h"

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
