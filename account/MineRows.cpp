/*
 * Holds the member menu as data: a fixed table of rows, the choice of rows for each group type,
 * and the rule that adds or removes the lucky draw.
 */
#include "account/MineRows.h"

namespace MineRows {

namespace {

// The row number counts from 1, the index from 0: number 3 stands at index 2.
constexpr int luckyDrawRow = 3;
constexpr int luckyDrawIndex = 2;

QList<MineRow> rowsOf(std::initializer_list<int> values)
{
    QList<MineRow> rows;
    for (int value : values)
        rows.append(row(value));
    return rows;
}

}  // namespace

MineRow row(int value)
{
    // A row's number is its place here plus one. Inserting in the middle would shift the numbers
    // used by the lists below and by the tap handling.
    static const QList<std::pair<QString, QString>> rows{
        {QStringLiteral("img_wd_qianbao"), QStringLiteral("钱包")},
        {QStringLiteral("img_wd_huishui"), QStringLiteral("我的回水")},
        {QStringLiteral("img_wd_xingyunchoujiang"), QStringLiteral("幸运抽奖")},
        {QStringLiteral("img_wd_jilu"), QStringLiteral("帐变记录")},
        {QStringLiteral("img_wd_youxijilu"), QStringLiteral("游戏记录")},
        {QStringLiteral("img_wd_woyaofenxiang"), QStringLiteral("我要分享")},
        {QStringLiteral("img_wd_woyaofenxiang"), QStringLiteral("VIP 分享")},
        {QStringLiteral("img_wd_wodeshouyi"), QStringLiteral("我的收益")},
        {QStringLiteral("img_wd_dailikaihu"), QStringLiteral("代理开户")},
        {QStringLiteral("img_wd_dailihoutai"), QStringLiteral("代理后台")},
        {QStringLiteral("img_wd_biaoqing"), QStringLiteral("表情")},
        {QStringLiteral("img_wd_shezhi"), QStringLiteral("设置")},
        {QStringLiteral("img_wd_zelk"), QStringLiteral("关于")},
    };
    // Value 3 reads rows[2]; 0 and 14 fall outside and give an empty row.
    if (value < 1 || value > rows.size())
        return {};
    const auto &[logo, title] = rows[value - 1];
    return {logo, title, QString::number(value)};
}

std::optional<QList<MineRow>> listFor(qint64 grouptype)
{
    if (grouptype < 0)
        return std::nullopt;
    if (grouptype == 2 || grouptype >= 4)
        return rowsOf({1, 2, 3, 4, 5, 7, 8, 11, 12, 13});
    if (grouptype == 3)
        return rowsOf({1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13});
    return rowsOf({1, 2, 3, 4, 5, 6, 11, 12, 13});
}

void applyLuckyDrawRule(QList<MineRow> &rows, int enabled)
{
    const MineRow luckyDraw = row(luckyDrawRow);
    const bool present = rows.contains(luckyDraw);
    // The index is capped at the list's size, so a list of one row gets the lucky draw at its end,
    // index 1. The presence test keeps repeated calls from adding it twice.
    if (enabled == 1 && !present)
        rows.insert(qMin(luckyDrawIndex, int(rows.size())), luckyDraw);
    else if (enabled != 1 && present)
        rows.removeAll(luckyDraw);
}

}  // namespace MineRows
