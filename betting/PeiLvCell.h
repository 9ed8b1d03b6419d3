#pragma once
#include "platform/views/TableViewCell.h"

// A row of the odds sheet; the sheet puts its own labels and lines into it.
class PeiLvCell : public TableViewCell {
    Q_OBJECT
public:
    using TableViewCell::TableViewCell;
};
