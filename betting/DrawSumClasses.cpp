/*
 * Sorts a draw's sum and its drawn numbers into the bet classes, as Chinese texts. Both public
 * functions read the sum through one strict helper and differ in what they do with a text it
 * rejects: LotteryTypeWith falls through to big and even, teshuTypeWith gives no colour. Nothing
 * is kept between calls.
 */
#include "betting/DrawSumClasses.h"

#include <QStringList>

#include <optional>

namespace {

// The sum 0 to 27 of its exact decimal text.
std::optional<int> sumOf(const QString &text)
{
    bool ok = false;
    const int sum = text.toInt(&ok);
    // toInt also accepts "+5", "05" and " 5"; comparing with the number's own text turns these
    // away.
    if (!ok || sum < 0 || sum > 27 || text != QString::number(sum))
        return std::nullopt;
    return sum;
}

// Three equal digits, as "8,8,8".
bool isTriple(const QString &numbers)
{
    const QStringList digits = numbers.split(QLatin1Char(','));
    if (digits.size() != 3)
        return false;
    const QString &first = digits.first();
    // Without the digit test ",," would pass as three equal, empty parts.
    const bool oneDigit = first.size() == 1 && first.front() >= QLatin1Char('0') && first.front() <= QLatin1Char('9');
    return oneDigit && digits.at(1) == first && digits.at(2) == first;
}

}  // namespace

namespace DrawSumClasses {

QString LotteryTypeWith(const QString &sum)
{
    const std::optional<int> value = sumOf(sum);
    const bool small = value && *value <= 13;
    const bool odd = value && *value % 2 == 1;
    QStringList classes;
    classes << (small ? QStringLiteral("小") : QStringLiteral("大"));
    classes << (odd ? QStringLiteral("单") : QStringLiteral("双"));
    // The combination reuses the parity just added: "3" gives "小,单,小单,极小" and "22" gives
    // "大,双,大双,极大".
    classes << (small ? QStringLiteral("小") : QStringLiteral("大")) + classes.at(1);
    if (value && *value >= 22)
        classes << QStringLiteral("极大");
    if (value && *value <= 5)
        classes << QStringLiteral("极小");
    return classes.join(QLatin1Char(','));
}

QString teshuTypeWith(const QString &sum, const QString &numbers)
{
    // Tested before the colour, so "8,8,8" with the sum 24 is "豹子" and not "红".
    if (isTriple(numbers))
        return QStringLiteral("豹子");
    const std::optional<int> value = sumOf(sum);
    // The remainders by 3, without 0 and 27 (red), 13 (green) and 14 (blue).
    if (!value || *value == 0 || *value == 27 || *value == 13 || *value == 14)
        return {};
    switch (*value % 3) {
    case 0:
        return QStringLiteral("红");
    case 1:
        return QStringLiteral("绿");
    default:
        return QStringLiteral("蓝");
    }
}

}  // namespace DrawSumClasses
