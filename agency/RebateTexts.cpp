/*
 * Formats the server's text values for the rebate lists, reading rates through singlePrecision().
 * The daily row and the rule tier multiply in different precision, so the same rate can print
 * differently in the two.
 */
#include "agency/RebateTexts.h"

#include "platform/core/Strings.h"

namespace RebateTexts {

namespace {

float singlePrecision(const QString &text) { return float(Strings::leadingDouble(text)); }

}  // namespace

DayRow dayRow(const QString &totalmoney, const QString &totalbonus, const QString &rate)
{
    const float r = singlePrecision(rate);
    DayRow row;
    row.met = r != 0;
    row.verdict = row.met ? QStringLiteral("满足") : QStringLiteral("未满足");
    // The product is rounded to a float: 0.015 becomes exactly 1.5, which prints as 2.
    const float percent = r * 100.0f;
    row.rate = QString::asprintf("回水 %.f%%", double(percent));
    // A stake of 1000 with winnings of 400 at a rate of 0.01 gives "6.00 元".
    const double loss = Strings::leadingDouble(totalmoney) - Strings::leadingDouble(totalbonus);
    row.amount = loss > 0 ? QString::asprintf("%.2f 元", loss * double(r)) : QStringLiteral("0.00 元");
    return row;
}

QString tierBand(const QString &startMoney, const QString &endMoney)
{
    return QString::asprintf("%.f~%.f", double(singlePrecision(startMoney)), double(singlePrecision(endMoney)));
}

QString tierRate(const QString &rate)
{
    // Widened before the multiplication, 0.015 stays just under 1.5 and prints as 1.
    const double r = singlePrecision(rate);
    return r == 0 ? QStringLiteral("无") : QString::asprintf("%.f%%", r * 100);
}

}  // namespace RebateTexts
