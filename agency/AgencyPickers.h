#pragma once
#include <QString>
#include <QStringList>

// The rows of the back office's year and month pickers.
namespace AgencyPickers {

// The current year of the server's calendar (GMT+8), in four digits.
QString currentYear();
// "%d 年" for every year from 2015 up to and including `year`, ascending;
// none before 2015.
QStringList yearRows(int year);
// "全部", then "01 月" to "12 月".
QStringList monthRows();

}  // namespace AgencyPickers
