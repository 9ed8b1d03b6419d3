#pragma once
#include "platform/views/TableViewCell.h"

class Label;
class TixianModel;

// A withdrawal: the day and time, the amount and its state.
class TixianCell : public TableViewCell {
    Q_OBJECT
public:
    static const QString reuseIdentifier;  // "tixiancell"
    static constexpr qreal rowHeight = 60;

    explicit TixianCell(QWidget *parent = nullptr);

    Label *dateM;
    Label *dateH;
    Label *jineLab;
    Label *jieguo;

    void setvalueWithModel(const TixianModel &model);

protected:
    void layoutSubviews() override;
};
