#pragma once
#include <QString>

// The addresses of the wallet's requests on the API base, the member's
// values from the member record; every value goes into its query
// percent-encoded, so no text of the member's can add or change a key.
namespace WalletApi {

QString userAmount();         // the balance
QString payPasswordState();   // whether a withdrawal password is set
QString bankCardState();      // whether a bank card is bound, and which
QString telephoneState();     // whether a phone is bound
QString drawTimes();          // free withdrawals and the fee rate
QString drawMoney(const QString &password, const QString &amount);
QString changeBankCard(const QString &bankName, const QString &cardNumber, const QString &holder,
                       const QString &address, const QString &password);

// The online recharge.
QString payState();              // the open pay channels
QString oauthUserState();        // whether a WeChat member must complete the account
QString transBankRate();         // the recharge notice
// The order: the amount exactly as checked; the public address as the app keeps it, unchanged.
QString reCharge(qint64 amount, qint64 paymentId);
QString rechargeStatus(const QString &orderid);

}  // namespace WalletApi
