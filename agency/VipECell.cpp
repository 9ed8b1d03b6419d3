/*
 * Shows one tier in three labels, which the constructor hands to VipRowLabels for their look; fill
 * replaces only the texts, while each layout pass works out the columns again from the row's
 * current width.
 */
#include "agency/VipECell.h"

#include "agency/VipEmode.h"
#include "agency/VipRowLabels.h"
#include "platform/views/Label.h"

VipECell::VipECell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent), lab1(new Label), lab2(new Label), lab3(new Label)
{
    setSelectionStyle(SelectionStyle::None);
    VipRowLabels::addColumns(this, {lab1, lab2, lab3});
}

void VipECell::fill(const VipEmode &tier)
{
    lab1->setText(tier.name());
    lab2->setText(tier.moneyRange());
    lab3->setText(tier.rate());
}

void VipECell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    VipRowLabels::layColumns(bounds(), {lab1, lab2, lab3});
}
