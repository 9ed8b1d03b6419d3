#pragma once
#include "betting/Lottery10Model.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One column of a trend-chart row: its text, and the colour of its mark
// when the draw won the column's class.
struct TrendChartCell {
    QString title;
    std::optional<QColor> mark;
    bool operator==(const TrendChartCell &) const = default;
};

namespace TrendChartRow {

// The ten column titles: issue, sum, then the eight classes.
const QStringList &titleArr();
// The draw's issue, its sum, and each class column marked when the draw's
// RealWin lists that class; other classes of RealWin have no column.
QList<TrendChartCell> cellsOf(const Lottery10Model &draw);

}  // namespace TrendChartRow
