#pragma once
#include <QByteArray>
#include <QString>

// The sign-in requests as the operator reads them. Every value the member or
// WeChat supplies is form-encoded, so that "&", "=", "+", "%" and spaces
// reach the server as typed; `clientIp`, the public address as the app holds
// it (already escaped), goes out as the server has always read it.
namespace SignInRequests {

struct WeChatUser {
    QString openId;
    QString nickname;
    QString headImgUrl;
};

// The body of "/Api/User/login".
QByteArray loginBody(const QString &userName, const QString &password, const QString &clientId,
                     const QString &clientIp);
// "/Api/User/Register"; the address is escaped once more as a whole, so the
// public address goes out with its "%" written "%25".
QString registerUrl(const QString &apiBase, const QString &userName, const QString &password, const QString &pid,
                    const QString &clientIp);
// "/api/Oauth/WeixinLogin", and with `loginType` "/api/Oauth/NewWeixinLogin" (1).
QString weixinLoginUrl(const QString &apiBase, const WeChatUser &user, const QString &clientId,
                       const QString &clientIp);
QString newWeixinLoginUrl(const QString &apiBase, const WeChatUser &user, const QString &clientId,
                          const QString &clientIp);
// "/api/Oauth/OldUserLogin": binds the WeChat user to an existing account.
QString oldUserLoginUrl(const QString &apiBase, const WeChatUser &user, const QString &clientId,
                        const QString &clientIp, const QString &userName, const QString &password);
// "/api/Oauth/ChangeUserInfo": a WeChat member's own user name and password.
QString changeUserInfoUrl(const QString &apiBase, const QString &userName, const QString &password,
                          const QString &pid, const QString &guid);

}  // namespace SignInRequests
