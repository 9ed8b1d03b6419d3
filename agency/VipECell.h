#pragma once
#include "platform/views/TableViewCell.h"

class Label;
class VipEmode;

// A row of a VIP tier table: the tier's name, its money range and its rate,
// in three equal columns.
class VipECell : public TableViewCell {
    Q_OBJECT
public:
    explicit VipECell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    void fill(const VipEmode &tier);

    Label *lab1;
    Label *lab2;
    Label *lab3;

protected:
    void layoutSubviews() override;
};
