#pragma once
#include "platform/views/TableViewCell.h"

class ImageView;
class Label;

// A row of the winners list ("lott"): the winner's picture at the left,
// two lines beside it and the amount at the right. The sheet fills it.
class LotteryTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LotteryTableViewCell(QWidget *parent = nullptr);

    ImageView *img;
    Label *nameLab;
    Label *timeLab;
    Label *moneyLab;

protected:
    void layoutSubviews() override;
};
