/*
 * Turns a draw into the ten cells of its chart row, in the order of titleArr. Issue and sum come
 * first and carry no mark; the remaining titles are looked up among the draw's winning classes.
 */
#include "betting/TrendChartRow.h"

#include "platform/views/Color.h"

namespace TrendChartRow {
namespace {

// Big and small share one colour, odd and even another, the combinations a third.
QColor markColorOf(int column)
{
    // Columns 2 and 3, 4 and 5, and 6 to 9 form the groups, so reordering titleArr means changing
    // these bounds.
    if (column <= 3)
        return Color::rgb(101, 166, 255);
    if (column <= 5)
        return Color::rgb(101, 202, 255);
    return Color::rgb(102, 215, 193);
}

}  // namespace

const QStringList &titleArr()
{
    static const QStringList titles = {
        QStringLiteral("期号"), QStringLiteral("值"),   QStringLiteral("大"),   QStringLiteral("小"),
        QStringLiteral("单"),   QStringLiteral("双"),   QStringLiteral("大单"), QStringLiteral("小单"),
        QStringLiteral("大双"), QStringLiteral("小双"),
    };
    return titles;
}

QList<TrendChartCell> cellsOf(const Lottery10Model &draw)
{
    QList<TrendChartCell> cells = {{draw.Issue(), std::nullopt}, {draw.SumValue(), std::nullopt}};
    const QStringList won = draw.RealWin().split(QLatin1Char(','));
    for (int column = 2; column < titleArr().size(); ++column) {
        // Matches whole entries: "大单" alone does not mark "大". A class not won still adds a blank
        // cell, keeping later cells in their columns.
        if (won.contains(titleArr()[column]))
            cells.append({titleArr()[column], markColorOf(column)});
        else
            cells.append(TrendChartCell{});
    }
    return cells;
}

}  // namespace TrendChartRow
