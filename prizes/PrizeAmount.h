#pragma once
#include <QString>

// An amount of a reply read as a number and written with two decimals.
QString prizeAmount(const QString &money);
