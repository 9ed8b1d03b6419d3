/*
 * Builds the text rows for the year and month pickers.
 */
#include "agency/AgencyPickers.h"

#include "platform/core/Clock.h"
#include "platform/core/Gmt8.h"

namespace AgencyPickers {

// At 16:30 UTC on 31 December it is already 00:30 on 1 January in GMT+8, so this gives the new
// year.
QString currentYear() { return QString::number(Gmt8::toGmt8(Clock::now()).date().year()); }

QStringList yearRows(int year)
{
    QStringList rows;
    for (int each = 2015; each <= year; ++each)
        rows << QStringLiteral("%1 年").arg(each);
    return rows;
}

QStringList monthRows()
{
    QStringList rows{QStringLiteral("全部")};
    for (int month = 1; month <= 12; ++month)
        rows << QString::asprintf("%02d 月", month);
    return rows;
}

}  // namespace AgencyPickers
