/*
 * Shows one earnings row in four labels, whose order has to match the headings that VipEarnings
 * puts above its list.
 */
#include "agency/VipEECell.h"

#include "agency/VipEmode.h"
#include "agency/VipRowLabels.h"
#include "platform/views/Label.h"

// The identifier is fixed here and has to equal the one VipEarnings registers and dequeues.
VipEECell::VipEECell(QWidget *parent)
    : TableViewCell(QStringLiteral("Vip2Cell"), parent), lab1(new Label), lab2(new Label), lab3(new Label),
      lab4(new Label)
{
    setSelectionStyle(SelectionStyle::None);
    VipRowLabels::addColumns(this, {lab1, lab2, lab3, lab4});
}

void VipEECell::fill(const VipEmode &earning)
{
    lab1->setText(earning.nick_name());
    lab2->setText(earning.conditionText());
    lab3->setText(earning.price());
    lab4->setText(earning.userlevel());
}

void VipEECell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    VipRowLabels::layColumns(bounds(), {lab1, lab2, lab3, lab4});
}
