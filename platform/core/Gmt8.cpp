/*
 * Moves instants into the fixed zone eight hours east of UTC and turns them to text and back, with
 * zone() as the one source of the offset.
 */
#include "platform/core/Gmt8.h"

namespace Gmt8 {

QTimeZone zone() { return QTimeZone(8 * 3600); }

QDateTime toGmt8(const QDateTime &instant) { return instant.toTimeZone(zone()); }

QString format(const QDateTime &instant, const QString &pattern)
{
    return toGmt8(instant).toString(pattern);
}

QString formatSeconds(qint64 secondsSince1970, const QString &pattern)
{
    return format(QDateTime::fromSecsSinceEpoch(secondsSince1970, Qt::UTC), pattern);
}

QDateTime parse(const QString &text, const QString &pattern)
{
    QDateTime local = QDateTime::fromString(text, pattern);
    if (!local.isValid())
        return {};
    // The digits are kept and only the zone is set: 08:00 read becomes 08:00 GMT+8, midnight UTC.
    return QDateTime(local.date(), local.time(), zone());
}

QDateTime startOfDay(const QDateTime &instant)
{
    return QDateTime(toGmt8(instant).date(), QTime(0, 0), zone());
}

}  // namespace Gmt8
