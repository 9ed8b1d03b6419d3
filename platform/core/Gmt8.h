#pragma once
#include <QDateTime>
#include <QString>
#include <QTimeZone>

// Dates as the operator shows them: in the fixed zone GMT+8.
namespace Gmt8 {

QTimeZone zone();
QDateTime toGmt8(const QDateTime &instant);
// Formats with Qt's date format letters ("yyyy-MM-dd HH:mm:ss").
QString format(const QDateTime &instant, const QString &pattern);
QString formatSeconds(qint64 secondsSince1970, const QString &pattern);
// Reads a wall-clock text of GMT+8; invalid when it does not match.
QDateTime parse(const QString &text, const QString &pattern);
// The start of the GMT+8 day that holds the instant.
QDateTime startOfDay(const QDateTime &instant);

}  // namespace Gmt8
