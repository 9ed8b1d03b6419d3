#pragma once
#include "platform/views/TableViewCell.h"

class Label;

// A row of the bet-record query form's drop-down lists: one item in white.
class recordCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr qreal rowHeight = 36;

    explicit recordCell(QWidget *parent = nullptr);

    Label *titleLab() const { return m_titleLab; }

protected:
    void layoutSubviews() override;

private:
    Label *m_titleLab;
};
