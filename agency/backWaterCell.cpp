/*
 * Shows one day of rebates in four equal columns over a thin bottom line. setvalueWithModel lets
 * RebateTexts turn the day's totals and rate into texts and a met flag, and layoutSubviews places
 * the columns on each layout pass.
 */
#include "agency/backWaterCell.h"

#include "agency/RebateTexts.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"

const QString backWaterCell::identifier = QStringLiteral("backWaterCell");

backWaterCell::backWaterCell(QWidget *parent)
    : TableViewCell(identifier, parent), m_dateM(new Label), m_jieguoLab(new Label), m_biliLab(new Label),
      m_fanshuiLab(new Label), m_line(new View)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Color::white());
    for (Label *label : {m_dateM, m_jieguoLab, m_biliLab, m_fanshuiLab}) {
        label->setFont(Font::system(13));
        label->setTextColor(ownColor());
        label->setTextAlignment(Qt::AlignCenter);
        // Lets a long text shrink to fit its quarter of the row.
        label->setAdjustsFontSizeToFitWidth(true);
        addSubview(label);
    }
    m_line->setBackgroundColor(Color::rgb(235, 235, 235));
    addSubview(m_line);
}

QColor backWaterCell::ownColor() { return Color::rgb(51, 51, 51); }

void backWaterCell::setvalueWithModel(const FanshuiModel &model)
{
    const RebateTexts::DayRow row = RebateTexts::dayRow(model.totalmoney(), model.totalbonus(), model.rate());
    m_dateM->setText(model.days());
    // Built anew on each fill, so a reused cell that showed a met day does not keep its red; the
    // colour covers the whole text.
    AttributedString verdict(row.verdict);
    if (row.met) {
        TextAttributes red;
        red.foregroundColor = Color::rgb(217, 32, 48);
        verdict.addAttributes(TextRange{0, verdict.length()}, red);
    }
    m_jieguoLab->setAttributedText(verdict);
    m_biliLab->setText(row.rate);
    m_fanshuiLab->setText(row.amount);
}

void backWaterCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const qreal column = bounds().width() / 4;
    // The last unit of height is left for the line: in a row of 44 the labels get 43 and the line
    // sits at 43.
    const qreal height = bounds().height() - 1;
    Label *columns[] = {m_dateM, m_jieguoLab, m_biliLab, m_fanshuiLab};
    for (int i = 0; i < 4; ++i)
        columns[i]->setFrame(QRectF(i * column, 0, column, height));
    m_line->setFrame(QRectF(0, height, bounds().width(), 1));
}
