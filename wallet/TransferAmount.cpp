#include "wallet/TransferAmount.h"

#include "wallet/WithdrawAmount.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace TransferAmount {

bool isWellFormed(const QString &amount)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]+([.]{0,1}[0-9]+){0,1}$"));
    return pattern.match(amount).hasMatch();
}

int compareWithLimit(const QString &amount, double limit)
{
    if (std::isnan(limit))
        return 0;
    if (std::isinf(limit))
        return limit > 0 ? -1 : 1;
    return ExactBalance::fromText(amount).compare(
        ExactBalance::fromText(QString::number(limit, 'f', QLocale::FloatingPointShortest)));
}

QString limitText(double limit) { return QString::asprintf("%.f", limit); }

}  // namespace TransferAmount
