/*
 * Tests a typed amount step by step and returns the first refusal, or the number when there is
 * none. The network comes last, so a wrong amount is reported even when offline.
 */
#include "wallet/RechargeAmount.h"

#include <QRegularExpression>

namespace RechargeAmount {

Check check(const QString &text, qint64 minInt, qint64 maxInt, bool notReachable)
{
    if (text.isEmpty())
        return {QStringLiteral("请输入存款金额")};
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    if (!digits.match(text).hasMatch())
        return {QStringLiteral("请输入整数存款金额")};
    bool fits = false;
    const qint64 amount = text.toLongLong(&fits);
    // Only digits, so what does not fit is above every limit.
    if (fits && amount <= 0)
        return {QStringLiteral("请输入整数存款金额")};
    if (fits && amount < minInt)
        return {QStringLiteral("充值金额最低%1元").arg(minInt)};
    // With limits 10 and 5000, 9 is refused above and 5001 here, as is a number of 25 digits.
    if (!fits || amount > maxInt)
        return {QStringLiteral("充值金额最高%1元").arg(maxInt)};
    if (notReachable)
        return {QStringLiteral("无网络，无法支付")};
    return {{}, amount};
}

QString lengthCapped(const QString &text, qint64 maxInt)
{
    // A limit of 5000 allows four characters: 12345 becomes 1234, while 9999 stays and is left to
    // check().
    const qsizetype cap = QString::number(maxInt).size();
    return text.size() > cap ? text.left(cap) : text;
}

}  // namespace RechargeAmount
