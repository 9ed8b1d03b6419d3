/*
 * Builds the request addresses, and one form body, as plain text; nothing is sent from here. The
 * base address and the member's memberid or guid are read anew at each call, so a result belongs
 * to the user signed in at that moment and should not be kept across a change of user. Typed
 * values pass through encoded(), while the body uses the byte form of the same encoding.
 */
#include "account/AccountApi.h"

#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/net/FormEncoding.h"

namespace AccountApi {

namespace {

// Must be applied once to each value, not to the whole address: it would also encode the "&" and
// "=" that separate the keys, and a second pass would turn "%2B" into "%252B".
QString encoded(const QString &value) { return FormEncoding::encodedText(value); }
QString memberid() { return encoded(UserManager::sharedUser()->memberid()); }
QString guid() { return encoded(UserManager::sharedUser()->guid()); }

}  // namespace

// Each address is filled in one arg() call: an encoded value holds "%2B"
// and the like, which a later arg() would read as a place marker.
QString changePwd(const QString &oldPassword, const QString &newPassword, const QString &confirmation)
{
    // The arguments follow the numbers of the markers, so a new key needs both a marker and an
    // argument at the same position. An old password "a+b" goes out as oldpwd=a%2Bb.
    return QStringLiteral("%1/Api/User/ChangePwd?oldpwd=%2&newpwd=%3&confirmpwd=%4&guid=%5")
        .arg(GetIPUtil::getIP(), encoded(oldPassword), encoded(newPassword), encoded(confirmation), guid());
}

QString setPayPassword(const QString &password, const QString &newPassword)
{
    return QStringLiteral("%1/api/user/SetPayPassword?password=%2&newpassword=%3&memberid=%4")
        .arg(GetIPUtil::getIP(), encoded(password), encoded(newPassword), memberid());
}

QString changePayPassword(const QString &password)
{
    return QStringLiteral("%1/Api/User/ChangePayPassword?guid=%2&password=%3")
        .arg(GetIPUtil::getIP(), guid(), encoded(password));
}

QString veriyCode(const QString &phone)
{
    return QStringLiteral("%1/api/user/GetVeriyCode?userphone=%2").arg(GetIPUtil::getIP(), encoded(phone));
}

QString changeMobile(const QString &mobile, const QString &code)
{
    return QStringLiteral("%1/api/user/ChangeMobile?mobile=%2&code=%3&memberid=%4")
        .arg(GetIPUtil::getIP(), encoded(mobile), encoded(code), memberid());
}

QString veryPassword(const QString &userName, const QString &mobile)
{
    return QStringLiteral("%1/api/user/VeryPassword?user_name=%2&mobile=%3")
        .arg(GetIPUtil::getIP(), encoded(userName), encoded(mobile));
}

QString findPassword(const QString &userName, const QString &mobile, const QString &code, const QString &newPassword)
{
    return QStringLiteral("%1/api/user/FindPassword?user_name=%2&mobile=%3&code=%4&newpassword=%5")
        .arg(GetIPUtil::getIP(), encoded(userName), encoded(mobile), encoded(code), encoded(newPassword));
}

QString amountRecordList(int page)
{
    // The page size is fixed at 10 in the address. The page is a plain number, whose digits need
    // no encoding.
    return QStringLiteral("%1/api/user/GetAmountRecordList?memberid=%2&pagesize=10&page=%3")
        .arg(GetIPUtil::getIP(), memberid(), QString::number(page));
}

QString about() { return QStringLiteral("%1/api/user/GetAbout?memberid=%2").arg(GetIPUtil::getIP(), memberid()); }

QString changeUserInfo() { return GetIPUtil::getIP() + QStringLiteral("/Api/User/ChangeUserInfo"); }

QByteArray changeUserInfoBody(const QString &signature, const QString &nickName)
{
    // Joined with + instead of arg(), so percent signs in the encoded values cannot be taken for
    // markers. The guid travels here because changeUserInfo() puts no member key in the address.
    return "signature=" + FormEncoding::encodeValue(signature) + "&guid=" +
           FormEncoding::encodeValue(UserManager::sharedUser()->guid()) + "&nick_name=" +
           FormEncoding::encodeValue(nickName);
}

}  // namespace AccountApi
