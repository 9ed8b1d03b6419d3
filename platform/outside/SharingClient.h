#pragma once
#include <QList>
#include <QString>
#include <functional>

// The social sharing and sign-in client with its WeChat connector. Its
// service cannot be reached from here; registration is local and works.
class SharingClient {
public:
    enum Platform { WeChat = 997, WeChatMoments = 18, WeChatFavorites = 19 };

    struct WeChatConfiguration {
        QString appId;
        QString appSecret;
    };

    // Called once per active platform while registering.
    using ImportHandler = std::function<void(int platform)>;
    using ConfigurationHandler = std::function<void(int platform, WeChatConfiguration &configuration)>;

    static SharingClient &shared();

    void registerActivePlatforms(const QString &appKey, const QList<int> &platforms, const ImportHandler &onImport,
                                 const ConfigurationHandler &onConfiguration);
    // The WeChat connector, linked to the WeChat open SDK.
    void connectWeChat() { m_weChatConnected = true; }

    QString appKey() const { return m_appKey; }
    QList<int> activePlatforms() const { return m_platforms; }
    bool isWeChatConnected() const { return m_weChatConnected; }
    WeChatConfiguration weChatConfiguration() const { return m_weChat; }

private:
    SharingClient() = default;

    QString m_appKey;
    QList<int> m_platforms;
    bool m_weChatConnected = false;
    WeChatConfiguration m_weChat;
};
