#pragma once
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>

// The social sharing and sign-in client with its WeChat connector. Its
// service cannot be reached from here; registration is local and works.
// Signing in through a platform needs the platform's own app, which this
// machine does not have: the sign-in fails as the client reports a missing
// WeChat app, unless an authorisation is put in its place (tests). Sharing
// to WeChat fails the same way; e-mail opens the mail program.
class SharingClient {
public:
    // A platform's user as the client hands it over.
    struct User {
        QString uid;
        QVariantMap rawData;  // the platform's own fields (WeChat: "openid", "nickname", "headimgurl", ...)
    };
    enum class ResponseState { Begin, Success, Fail, Cancel };
    // Tells the client which app account the platform user stands for.
    using Associate = std::function<void(const QString &userId, const User &user, const User &associated)>;
    // Called once the member has authorised, on the main thread.
    using UserSync = std::function<void(const User &user, const Associate &associate)>;
    using LoginResult = std::function<void(ResponseState state, const User &user, const QString &error)>;

    // Where the member authorises the app: the platform's own app.
    class Authorization {
    public:
        virtual ~Authorization() = default;
        virtual void authorize(int platform, const UserSync &onUserSync, const LoginResult &onLoginResult) = 0;
    };

    enum Platform { WeChat = 997, WeChatMoments = 18, WeChatFavorites = 19 };

    struct WeChatConfiguration {
        QString appId;
        QString appSecret;
    };

    // One share: its text, title and link, and its picture, by address or
    // (when the address is empty) as an image.
    struct ShareContent {
        QString title;
        QString text;
        QUrl imageUrl;
        QImage image;
        QUrl link;
    };
    enum class ShareTarget { WeChatChat, WeChatMoments, Sms, Email };
    // Called with Begin, then with the outcome, on the main thread.
    using ShareResult = std::function<void(ResponseState state, const QString &error)>;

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

    // Signs in through `platform`: the user-sync step once the member has
    // authorised, then the result.
    void loginWithPlatform(int platform, const UserSync &onUserSync, const LoginResult &onLoginResult);
    // Replaces the platform's app (not owned; null puts the missing app back).
    void setAuthorization(Authorization *authorization) { m_authorization = authorization; }
    // What the sign-in and sharing report without the WeChat app. Every
    // error is a text for the member, in Chinese.
    static QString notInstalledError();

    // Shares `content` to `target`; `onResult` is dropped once `context` has
    // gone. E-mail opens a mailto: address with the title as subject and the
    // text and link as body; this machine sends no SMS.
    void share(const ShareContent &content, ShareTarget target, QObject *context, ShareResult onResult);
    static QString smsUnavailableError();
    static QString mailUnavailableError();

private:
    SharingClient() = default;

    QString m_appKey;
    QList<int> m_platforms;
    bool m_weChatConnected = false;
    WeChatConfiguration m_weChat;
    Authorization *m_authorization = nullptr;
};
