#pragma once
#include "platform/views/TableViewCell.h"

class ChongzhiModel;
class Label;

// An online recharge: the day and time, the amount and the outcome, in
// columns that the separators oneV, Tv and Sv part.
class RechCell : public TableViewCell {
    Q_OBJECT
public:
    static const QString reuseIdentifier;  // "RechCell"
    static constexpr qreal rowHeight = 60;

    explicit RechCell(QWidget *parent = nullptr);

    Label *dateM;
    Label *dateH;
    Label *amountLab;
    Label *resouceLab;
    View *oneV;
    View *Tv;
    View *Sv;

    void setvalueWithModel(const ChongzhiModel &model);

protected:
    void layoutSubviews() override;
};
