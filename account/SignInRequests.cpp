/*
 * Assembles the text of the sign-in requests and sends nothing itself. Each function fills one
 * fixed template, so parameter names and their order are set here. Member and WeChat values pass
 * through formValue first, while apiBase and clientIp enter as the caller holds them, except in
 * registerUrl, which escapes the address again. The three WeChat log-in addresses share one query
 * builder and differ in path and in what they append to it.
 */
#include "account/SignInRequests.h"

#include "platform/net/FormEncoding.h"

#include <QUrl>

namespace SignInRequests {
namespace {

// Latin-1 turns each encoded byte into one character, so the encoder's escapes pass through
// unchanged.
QString formValue(const QString &value) { return QString::fromLatin1(FormEncoding::encodeValue(value)); }

QString weixinQuery(const WeChatUser &user, const QString &clientId, const QString &clientIp)
{
    // One arg() call with all values replaces the markers in a single pass. Chained calls would
    // search the inserted text too: an encoded "+", "%2B", would be taken for marker %2 followed
    // by "B".
    return QStringLiteral("open_id=%1&nickname=%2&client_type=2&client_Id=%3&client_Ip=%4&headimgurl=%5")
        .arg(formValue(user.openId), formValue(user.nickname), formValue(clientId), clientIp,
             formValue(user.headImgUrl));
}

}  // namespace

QByteArray loginBody(const QString &userName, const QString &password, const QString &clientId,
                     const QString &clientIp)
{
    return QStringLiteral("user_name=%1&password=%2&client_type=2&client_Id=%3&client_Ip=%4")
        .arg(formValue(userName), formValue(password), formValue(clientId), clientIp)
        .toUtf8();
}

QString registerUrl(const QString &apiBase, const QString &userName, const QString &password, const QString &pid,
                    const QString &clientIp)
{
    // What may stand in a query: the public address keeps its form, only its "%" is escaped again.
    const QString queryIp = QString::fromUtf8(QUrl::toPercentEncoding(clientIp, "!$&'()*+,-./:;=?@_~"));
    // An address held as "a%3Ab" goes out as "a%253Ab", so one decoding gives back the held form.
    return QStringLiteral("%1/Api/User/Register?user_name=%2&password=%3&pid=%4&client_Ip=%5")
        .arg(apiBase, formValue(userName), formValue(password), formValue(pid), queryIp);
}

QString weixinLoginUrl(const QString &apiBase, const WeChatUser &user, const QString &clientId,
                       const QString &clientIp)
{
    // The finished query is inserted whole; it must share this arg() call, or its escapes would
    // count as markers.
    return QStringLiteral("%1/api/Oauth/WeixinLogin?%2").arg(apiBase, weixinQuery(user, clientId, clientIp));
}

QString newWeixinLoginUrl(const QString &apiBase, const WeChatUser &user, const QString &clientId,
                          const QString &clientIp)
{
    return QStringLiteral("%1/api/Oauth/NewWeixinLogin?%2&login_type=1")
        .arg(apiBase, weixinQuery(user, clientId, clientIp));
}

QString oldUserLoginUrl(const QString &apiBase, const WeChatUser &user, const QString &clientId,
                        const QString &clientIp, const QString &userName, const QString &password)
{
    return QStringLiteral("%1/api/Oauth/OldUserLogin?%2&login_type=2&user_name=%3&password=%4")
        .arg(apiBase, weixinQuery(user, clientId, clientIp), formValue(userName), formValue(password));
}

QString changeUserInfoUrl(const QString &apiBase, const QString &userName, const QString &password,
                          const QString &pid, const QString &guid)
{
    return QStringLiteral("%1/api/Oauth/ChangeUserInfo?user_name=%2&password=%3&pid=%4&guid=%5")
        .arg(apiBase, formValue(userName), formValue(password), formValue(pid), formValue(guid));
}

}  // namespace SignInRequests
