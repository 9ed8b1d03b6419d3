/*
 * Builds the addresses of the wallet's server requests as text; nothing is sent here. Each
 * function reads the host from GetIPUtil and the member from UserManager when it is called, so an
 * address belongs to the member of that moment and should not be kept across a change of member.
 * Some requests name the member by memberid and others by guid, so the parameter and its helper
 * have to be changed together.
 */
#include "wallet/WalletApi.h"

#include "Common/AppState.h"
#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/net/FormEncoding.h"

namespace WalletApi {

namespace {

// Typed text such as a bank name or password goes through here, so that a character like & does
// not end its parameter early.
QString encoded(const QString &value) { return FormEncoding::encodedText(value); }
QString memberid() { return encoded(UserManager::sharedUser()->memberid()); }
QString guid() { return encoded(UserManager::sharedUser()->guid()); }

}  // namespace

QString userAmount()
{
    return QStringLiteral("%1/Api/User/GetUserAmount?guid=%2").arg(GetIPUtil::getIP(), guid());
}

QString payPasswordState()
{
    return QStringLiteral("%1/api/user/IsSetPayPassword?memberid=%2").arg(GetIPUtil::getIP(), memberid());
}

QString bankCardState()
{
    return QStringLiteral("%1/api/user/IsSetBankCard?memberid=%2").arg(GetIPUtil::getIP(), memberid());
}

QString telephoneState()
{
    return QStringLiteral("%1/api/betting/GetTelephoneState?memberid=%2").arg(GetIPUtil::getIP(), memberid());
}

QString drawTimes()
{
    return QStringLiteral("%1/api/user/GetDrawTimes?memberid=%2").arg(GetIPUtil::getIP(), memberid());
}

QString drawMoney(const QString &password, const QString &amount)
{
    return QStringLiteral("%1/api/user/drawmoney?memberid=%2&password=%3&drawmoney=%4")
        .arg(GetIPUtil::getIP(), memberid(), encoded(password), encoded(amount));
}

QString changeBankCard(const QString &bankName, const QString &cardNumber, const QString &holder,
                       const QString &address, const QString &password)
{
    // All values go into one arg() call, which fills the markers in a single pass. With chained
    // calls, an escape such as %20 inside an encoded value could be taken for a marker.
    return QStringLiteral("%1/Api/User/ChangeBankCard?bankname=%2&guid=%3&bankcardid=%4&accountholder=%5"
                          "&bankaddress=%6&password=%7")
        .arg(GetIPUtil::getIP(), encoded(bankName), guid(), encoded(cardNumber), encoded(holder), encoded(address),
             encoded(password));
}

QString payState()
{
    return QStringLiteral("%1/api/Betting/GetPayState?memberid=%2").arg(GetIPUtil::getIP(), memberid());
}

QString oauthUserState()
{
    return QStringLiteral("%1/api/user/GetOauthUserState?guid=%2").arg(GetIPUtil::getIP(), guid());
}

QString transBankRate()
{
    return QStringLiteral("%1/api/user/GetTransBankRate?memberid=%2").arg(GetIPUtil::getIP(), memberid());
}

QString reCharge(qint64 amount, qint64 paymentId)
{
    // Both numbers are written as plain decimal digits and need no encoding; the amount is an
    // integer, so a fraction cannot be passed.
    return QStringLiteral("%1/api/User/ReCharge?amount=%2&guid=%3&client_Ip=%4&payment_id=%5")
        .arg(GetIPUtil::getIP(), QString::number(amount), guid(), AppState::shared()->WANIPAdress.get(),
             QString::number(paymentId));
}

QString rechargeStatus(const QString &orderid)
{
    return QStringLiteral("%1/api/User/GetRechargeStatus?memberid=%2&orderid=%3")
        .arg(GetIPUtil::getIP(), memberid(), encoded(orderid));
}

}  // namespace WalletApi
