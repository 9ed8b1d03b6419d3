/*
 * Draws one income period as four centred labels over a thin bottom line. The constructor creates
 * and styles the views, setValueWithModel() fills them and fixes the first column's width, and
 * layoutSubviews() places them from that width.
 */
#include "agency/IncomeCell.h"

#include "agency/SignedAmount.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"

const QString IncomeCell::identifier = QStringLiteral("incomecell");

IncomeCell::IncomeCell(QWidget *parent)
    : TableViewCell(identifier, parent), m_monthLab(new Label), m_fanliLab(new Label), m_kuisunLab(new Label),
      m_numbLab(new Label), m_line(new View)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Color::white());
    for (Label *label : {m_monthLab, m_numbLab, m_fanliLab, m_kuisunLab}) {
        label->setFont(Font::system(13));
        label->setTextColor(Color::rgb(51, 51, 51));
        label->setTextAlignment(Qt::AlignCenter);
        label->setAdjustsFontSizeToFitWidth(true);
        addSubview(label);
    }
    m_line->setBackgroundColor(Color::rgb(235, 235, 235));
    addSubview(m_line);
}

QString IncomeCell::shortDate(const QString &date)
{
    const QString day = date.section(QLatin1Char(' '), 0, 0);
    // The fallback returns the whole `date`, not just `day`: "03-01 00:00" keeps its time.
    return day.size() > 5 ? day.mid(5) : date;
}

void IncomeCell::setValueWithModel(const IncomeModel &model)
{
    // m_monthLab shows the date range, while the model's month() goes to m_numbLab.
    m_monthLab->setText(QStringLiteral("%1~%2").arg(shortDate(model.start_date()), shortDate(model.end_date())));
    m_numbLab->setText(model.month());
    m_fanliLab->setText(model.price());
    // Stays 0 until a model is set, which would leave the date column without width, hence the new
    // layout asked for below.
    m_labline = Screen::width() * 0.3;
    const SignedAmount profit = SignedAmount::of(model.profits());
    m_kuisunLab->setText(profit.text);
    // Set at each fill, since a reused cell still has the colour of its last row.
    m_kuisunLab->setTextColor(profit.color(Color::rgb(51, 51, 51)));
    setNeedsLayout();
}

// The first column holds the dates; the label, the rebate and the profit share the rest.
void IncomeCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // The last unit of height is kept for the line: a 40 high row gives the labels 39.
    const qreal height = bounds().height() - 1;
    const qreal rest = (bounds().width() - m_labline) / 3;
    m_monthLab->setFrame(QRectF(0, 0, m_labline, height));
    m_numbLab->setFrame(QRectF(m_labline, 0, rest, height));
    m_fanliLab->setFrame(QRectF(m_labline + rest, 0, rest, height));
    m_kuisunLab->setFrame(QRectF(m_labline + 2 * rest, 0, rest, height));
    m_line->setFrame(QRectF(0, height, bounds().width(), 1));
}
