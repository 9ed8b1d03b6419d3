#pragma once
#include <QString>

// How the rebate screens print rates and amounts. Rates come as fractions
// (0.01 is 1 %) and are read in single precision, as the rows always have.
namespace RebateTexts {

// A day's row of the rebates list.
struct DayRow {
    bool met = false;   // "满足" (in red) when the rate is not 0, else "未满足"
    QString verdict;
    QString rate;       // "回水 %.f%%", the percentage worked out in single precision (0.015 gives 2 %)
    QString amount;     // "%.2f 元": the stake less the winnings, times the rate; "0.00 元" with no loss
};
DayRow dayRow(const QString &totalmoney, const QString &totalbonus, const QString &rate);

// A loss band of the rebate rules: "%.f~%.f" of its bounds in single precision.
QString tierBand(const QString &startMoney, const QString &endMoney);
// Its rate: "%.f%%", the single-precision rate times 100 in double precision
// (0.015 gives 1 %), or "无" for a rate of 0.
QString tierRate(const QString &rate);

}  // namespace RebateTexts
