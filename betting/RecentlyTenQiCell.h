#pragma once
#include "platform/views/TableViewCell.h"

class Label;

// A row of the last ten draws: the issue and the numbers, sum and classes.
class RecentlyTenQiCell : public TableViewCell {
    Q_OBJECT
public:
    explicit RecentlyTenQiCell(const QString &reuseIdentifier);

    Label *qiNumLab = nullptr;
    Label *resultsLab = nullptr;

protected:
    void sizeChanged() override;
};
