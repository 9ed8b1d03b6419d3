/*
 * Turns an amount's text into a two-decimal string and a sign that later picks the colour; the
 * sign comes from the unrounded number, so 0.004 gives "+0.00" with sign 1.
 */
#include "agency/SignedAmount.h"

#include "platform/core/Strings.h"
#include "platform/views/Color.h"

SignedAmount SignedAmount::of(const QString &value)
{
    const double amount = Strings::leadingDouble(value);
    if (amount > 0)
        return {QString::asprintf("+%.2f", amount), 1};
    if (amount < 0)
        return {QString::asprintf("%.2f", amount), -1};
    return {QString::asprintf("%.2f", 0.0), 0};
}

QColor SignedAmount::color(const QColor &atZero) const
{
    if (sign > 0)
        return Color::rgb(217, 32, 48);
    if (sign < 0)
        return Color::rgb(0, 128, 0);
    return atZero;
}
