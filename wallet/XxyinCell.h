#pragma once
#include "platform/views/TableViewCell.h"

class Label;

// A remembered depositor name in the bank-transfer form's dropdown.
class XxyinCell : public TableViewCell {
    Q_OBJECT
public:
    static const QString reuseIdentifier;  // "xxcell"
    static constexpr qreal rowHeight = 40;

    explicit XxyinCell(QWidget *parent = nullptr);

    Label *title;

protected:
    void layoutSubviews() override;
};
