#pragma once
#include "platform/views/TableViewCell.h"

class Label;
class VipEmode;

// A row of the VIP earnings: the brought-in member's nickname, whether they
// meet the VIP condition, the earning from them and their level.
class VipEECell : public TableViewCell {
    Q_OBJECT
public:
    explicit VipEECell(QWidget *parent = nullptr);

    void fill(const VipEmode &earning);

    Label *lab1;
    Label *lab2;
    Label *lab3;
    Label *lab4;

protected:
    void layoutSubviews() override;
};
