#pragma once
#include "agency/VipEmode.h"
#include "platform/views/TableViewCell.h"

class Label;

// One loss band of the rebate rules: the band at the left, its rate under
// the rate column at the right.
class RuleCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr qreal rowHeight = 36;
    static const QString identifier;  // "ruleCell"

    explicit RuleCell(QWidget *parent = nullptr);

    void setValueWithTier(const VipEmode &tier);

    Label *moneyL() const { return m_moneyL; }
    Label *ruleL() const { return m_ruleL; }

protected:
    void layoutSubviews() override;

private:
    Label *m_moneyL;
    Label *m_ruleL;
    View *m_line;
};
