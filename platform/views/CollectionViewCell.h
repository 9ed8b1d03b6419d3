#pragma once
#include "platform/views/ReusableCell.h"

// An item of a collection view; build its look in contentView().
class CollectionViewCell : public ReusableCell {
    Q_OBJECT
public:
    using ReusableCell::ReusableCell;
};
