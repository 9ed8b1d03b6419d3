#pragma once
#include <QByteArray>
#include <QString>

// The addresses of the account screens' requests on the API base. Every
// value goes into its query or body percent-encoded on its own, so no text
// of the member's ("&", "=", "+", "%") can add, cut or change a key; the
// server reads back exactly what was typed.
namespace AccountApi {

QString changePwd(const QString &oldPassword, const QString &newPassword, const QString &confirmation);
// Changes the withdrawal password (one is set).
QString setPayPassword(const QString &password, const QString &newPassword);
// Sets the first withdrawal password.
QString changePayPassword(const QString &password);
QString veriyCode(const QString &phone);
QString changeMobile(const QString &mobile, const QString &code);
// The SMS code of a password recovery.
QString veryPassword(const QString &userName, const QString &mobile);
QString findPassword(const QString &userName, const QString &mobile, const QString &code,
                     const QString &newPassword);
QString amountRecordList(int page);
QString about();
QString changeUserInfo();
QByteArray changeUserInfoBody(const QString &signature, const QString &nickName);

}  // namespace AccountApi
