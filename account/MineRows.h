#pragma once
#include <QList>
#include <QString>

#include <optional>

// A row of the member page's menu: its icon, its text and its number, which
// picks the screen it opens. Two rows are the same when all three agree.
struct MineRow {
    QString logo;
    QString title;
    QString value;

    bool operator==(const MineRow &other) const = default;
};

namespace MineRows {

// Row 1 to 13; an empty row for another number.
MineRow row(int value);
// The list of a user group type: 2 or 4 and above ten rows, 0 and 1 nine,
// 3 eleven; none for a negative type, which keeps the list shown.
std::optional<QList<MineRow>> listFor(qint64 grouptype);
// The lucky draw (row 3) stands third exactly while `enabled` is 1.
void applyLuckyDrawRule(QList<MineRow> &rows, int enabled);

}  // namespace MineRows
