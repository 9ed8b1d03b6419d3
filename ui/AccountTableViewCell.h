#pragma once
#include "platform/views/TableViewCell.h"

class Label;

// A row of six labels and no behaviour of its own: the date over the time
// at the left, the kind in the middle, the amount at the right, and two
// spare labels (touzhuLab, qiLab) beside the kind that its users keep hidden.
class AccountTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr qreal rowHeight = 60;

    explicit AccountTableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    Label *nianyueLab;
    Label *timeLab;
    Label *chongLab;
    Label *jineLab;
    Label *touzhuLab;
    Label *qiLab;

protected:
    void layoutSubviews() override;

private:
    View *m_separator;
};
