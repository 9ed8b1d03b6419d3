#pragma once
#include "platform/views/TableViewCell.h"

class Label;

// A row of a money record: the date over the time of day at the left, a
// middle column and a right column, and two small lines under them that
// the records using the row may keep hidden. It has no behaviour of its
// own; each list fills (or hides) the labels itself.
class AccountTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    explicit AccountTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    Label *nianyueLab;
    Label *timeLab;
    Label *jineLab;
    Label *touzhuLab;
    Label *qiLab;
    Label *chongLab;

protected:
    void layoutSubviews() override;
};
