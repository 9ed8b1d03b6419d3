#pragma once
#include <QRectF>
#include <array>

class Label;
class TableView;
class View;

// The white box of a VIP tier table: a blue heading row ("等级", "金额",
// "比例"), the table below it (rows 26 high, tier cells under
// `reuseIdentifier`, no separators, no selection, no empty rows) and a
// hint label ("获取中...") over the table.
struct VipTierBox {
    View *box = nullptr;
    std::array<View *, 3> heads{};
    TableView *table = nullptr;
    Label *hint = nullptr;

    // Makes the box at `frame` in `parent`; the hint goes into `parent` over the box.
    static VipTierBox make(View *parent, const QRectF &frame, const QString &reuseIdentifier);
};
