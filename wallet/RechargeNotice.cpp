/*
 * Works out the day stamp and the coloured text of the recharge notice from its arguments alone.
 */
#include "wallet/RechargeNotice.h"

#include "platform/core/Gmt8.h"
#include "platform/views/Color.h"

namespace {

// In "1.5%" the sign is at 3 and the window from 0 holds a ".", so the range is {0, 4}; in "12%"
// it is {1, 2}.
TextRange rateBefore(const QString &text, qsizetype percent)
{
    const qsizetype windowStart = qMax<qsizetype>(0, percent - 4);
    const bool decimal = text.mid(windowStart, percent - windowStart + 1).contains(u'.');
    const qsizetype start = qMax<qsizetype>(0, percent - (decimal ? 3 : 1));
    return {start, percent - start + 1};
}

}  // namespace

namespace RechargeNotice {

qint64 dayStamp(const QDateTime &instant) { return Gmt8::startOfDay(instant).toSecsSinceEpoch(); }

AttributedString highlighted(const QString &text)
{
    TextAttributes spacing;
    spacing.lineSpacing = 8;
    AttributedString shown(text, spacing);
    const qsizetype first = text.indexOf(u'%');
    // Without this return, the -1 would reach rateBefore() as a position.
    if (first < 0)
        return shown;
    TextAttributes colour;
    colour.foregroundColor = Color::rgb(255, 239, 166);
    for (const qsizetype percent : {first, text.lastIndexOf(u'%')})
        shown.addAttributes(rateBefore(text, percent), colour);
    return shown;
}

}  // namespace RechargeNotice
