#pragma once
#include <QString>

// The amount of an online recharge as the amount entry checks it: digits
// only, above 0, within the channel's limits, read exactly ("00100" is 100).
namespace RechargeAmount {

struct Check {
    QString toast;  // why the amount is refused; empty when it passes
    qint64 amount = 0;
    bool passes() const { return toast.isEmpty(); }
};

Check check(const QString &text, qint64 minInt, qint64 maxInt, bool notReachable);
// The field's text cut to as many characters as `maxInt` has digits.
QString lengthCapped(const QString &text, qint64 maxInt);

}  // namespace RechargeAmount
