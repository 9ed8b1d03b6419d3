/*
 * Builds the labels of a record row and places them again at each layout from the cell's current
 * size. The constructor fixes fonts, colours and alignments, while layoutSubviews sets only
 * frames, so a list can change or hide a text without moving the others.
 */
#include "ui/AccountTableViewCell.h"

#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"

namespace {

constexpr qreal recordRowInset = 15;
constexpr qreal recordDateWidth = 100;
constexpr qreal recordColumnWidth = 130;

Label *recordLabel(qreal size, const QColor &colour, Qt::Alignment alignment)
{
    auto *label = new Label;
    label->setFont(Font::system(size));
    label->setTextColor(colour);
    // Callers pass only the horizontal part of the alignment.
    label->setTextAlignment(alignment | Qt::AlignVCenter);
    return label;
}

}  // namespace

AccountTableViewCell::AccountTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent),
      nianyueLab(recordLabel(13, Color::rgb(51, 51, 51), Qt::AlignLeft)),
      timeLab(recordLabel(12, Color::rgb(153, 153, 153), Qt::AlignLeft)),
      jineLab(recordLabel(14, Color::rgb(51, 51, 51), Qt::AlignHCenter)),
      touzhuLab(recordLabel(11, Color::rgb(153, 153, 153), Qt::AlignHCenter)),
      qiLab(recordLabel(11, Color::rgb(153, 153, 153), Qt::AlignRight)),
      chongLab(recordLabel(14, Color::rgb(51, 51, 51), Qt::AlignRight))
{
    for (View *label : std::initializer_list<View *>{nianyueLab, timeLab, jineLab, touzhuLab, qiLab, chongLab})
        addSubview(label);
}

void AccountTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const QRectF area = bounds();
    const qreal middle = area.height() / 2;
    // In a row 60 high the middle is 30, so the date takes 11 to 31 and the time 31 to 49.
    nianyueLab->setFrame(QRectF(recordRowInset, middle - 19, recordDateWidth, 20));
    timeLab->setFrame(QRectF(recordRowInset, middle + 1, recordDateWidth, 18));
    const qreal columnLeft = (area.width() - recordColumnWidth) / 2;
    // The full height keeps this text vertically centred whether or not the small line below it is
    // shown.
    jineLab->setFrame(QRectF(columnLeft, 0, recordColumnWidth, area.height()));
    touzhuLab->setFrame(QRectF(columnLeft, middle + 8, recordColumnWidth, 16));
    // In a row 375 wide this is 375 - 15 - 130 = 230, so the column ends at 360.
    const qreal right = area.width() - recordRowInset - recordColumnWidth;
    chongLab->setFrame(QRectF(right, 0, recordColumnWidth, area.height()));
    qiLab->setFrame(QRectF(right, middle + 8, recordColumnWidth, 16));
}
