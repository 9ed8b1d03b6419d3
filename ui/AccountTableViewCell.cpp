#include "ui/AccountTableViewCell.h"

#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"

namespace {

Label *rowLabel(View *cell, qreal pointSize, const QColor &colour)
{
    auto *label = new Label;
    label->setFont(Font::system(pointSize));
    label->setTextColor(colour);
    label->setTextAlignment(Qt::AlignCenter);
    cell->addSubview(label);
    return label;
}

}  // namespace

AccountTableViewCell::AccountTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent),
      nianyueLab(rowLabel(this, 13, Color::rgb(51, 51, 51))),
      timeLab(rowLabel(this, 12, Color::rgb(153, 153, 153))),
      chongLab(rowLabel(this, 15, Color::rgb(51, 51, 51))),
      jineLab(rowLabel(this, 15, Color::rgb(51, 51, 51))),
      touzhuLab(rowLabel(this, 13, Color::rgb(102, 102, 102))),
      qiLab(rowLabel(this, 12, Color::rgb(153, 153, 153))),
      m_separator(new View)
{
    setSelectionStyle(SelectionStyle::None);
    m_separator->setBackgroundColor(Color::rgb(230, 230, 230));
    addSubview(m_separator);
}

void AccountTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const QRectF bounds = this->bounds();
    const qreal column = bounds.width() / 3;
    const qreal half = bounds.height() / 2;
    nianyueLab->setFrame(QRectF(0, 8, column, half - 8));
    timeLab->setFrame(QRectF(0, half, column, half - 8));
    chongLab->setFrame(QRectF(column, 0, column, bounds.height()));
    touzhuLab->setFrame(QRectF(column, 8, column, half - 8));
    qiLab->setFrame(QRectF(column, half, column, half - 8));
    jineLab->setFrame(QRectF(2 * column, 0, column, bounds.height()));
    m_separator->setFrame(QRectF(0, bounds.height() - 1, bounds.width(), 1));
}
