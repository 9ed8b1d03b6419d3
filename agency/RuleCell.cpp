/*
 * Shows one tier of the rebate rules as two centred labels over a thin separator. The constructor
 * creates and styles the views without frames, setValueWithTier() fills in the texts, and
 * layoutSubviews() places everything from the cell's current size.
 */
#include "agency/RuleCell.h"

#include "agency/RebateTexts.h"
#include "agency/RuleLevelHeader.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"

const QString RuleCell::identifier = QStringLiteral("ruleCell");

RuleCell::RuleCell(QWidget *parent)
    : TableViewCell(identifier, parent), m_moneyL(new Label), m_ruleL(new Label), m_line(new View)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Color::white());
    for (Label *label : {m_moneyL, m_ruleL}) {
        label->setFont(Font::system(14));
        label->setTextColor(Color::rgb(51, 51, 51));
        label->setTextAlignment(Qt::AlignCenter);
        addSubview(label);
    }
    m_line->setBackgroundColor(Color::rgb(235, 235, 235));
    addSubview(m_line);
}

void RuleCell::setValueWithTier(const VipEmode &tier)
{
    m_moneyL->setText(RebateTexts::tierBand(tier.start_money(), tier.end_money()));
    m_ruleL->setText(RebateTexts::tierRate(tier.rate()));
}

void RuleCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // The rate column takes its width from the section header, so the rates stay under their
    // column head when that width changes.
    const qreal rateLeft = bounds().width() - RuleLevelHeader::rateColumnWidth;
    // The last point of the height is kept for the separator line.
    const qreal height = bounds().height() - 1;
    // One point stays free between the columns, as in the header: a cell 320 wide gives a band
    // label of 199 and a rate label starting at 200.
    m_moneyL->setFrame(QRectF(0, 0, rateLeft - 1, height));
    m_ruleL->setFrame(QRectF(rateLeft, 0, RuleLevelHeader::rateColumnWidth, height));
    m_line->setFrame(QRectF(0, height, bounds().width(), 1));
}
