/*
 * Compares a typed amount with a limit digit by digit as text: both become a normalised whole part
 * and fraction, and compare() orders the pair. The amount has to pass isWellFormed first, as
 * compareWithLimit does not check it.
 */
#include "wallet/TransferAmount.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// A non-negative decimal without leading zeros in its whole part or
// trailing zeros in its fraction.
struct Decimal {
    QString whole;
    QString fraction;
};

// "012.50" becomes whole "12" and fraction "5"; "0", "00" and "0.0" all become two empty strings
// and so compare as equal.
Decimal normalised(const QString &text)
{
    const int point = text.indexOf(QLatin1Char('.'));
    Decimal decimal{point < 0 ? text : text.left(point), point < 0 ? QString() : text.mid(point + 1)};
    while (decimal.whole.startsWith(QLatin1Char('0')))
        decimal.whole.remove(0, 1);
    while (decimal.fraction.endsWith(QLatin1Char('0')))
        decimal.fraction.chop(1);
    return decimal;
}

int sign(int value) { return (value > 0) - (value < 0); }

int compare(const Decimal &a, const Decimal &b)
{
    // Without leading zeros the longer whole part is the larger, so 99 is below 100; at equal
    // length, text order is number order.
    if (a.whole.size() != b.whole.size())
        return a.whole.size() < b.whole.size() ? -1 : 1;
    if (const int wholes = a.whole.compare(b.whole))
        return sign(wholes);
    // Fractions are compared from their first digit, so "45" is below "5", just as 0.45 is below
    // 0.5.
    return sign(a.fraction.compare(b.fraction));
}

}  // namespace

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
    const Decimal typed = normalised(amount);
    if (limit < 0)
        return 1;
    if (limit == 0)
        limit = 0;  // not "-0"

    return compare(typed, normalised(QString::number(limit, 'f', QLocale::FloatingPointShortest)));
}

QString limitText(double limit) { return QString::asprintf("%.f", limit); }

}  // namespace TransferAmount
