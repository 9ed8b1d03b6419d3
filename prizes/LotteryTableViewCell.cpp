/*
 * Styles the four parts of a winner's row once, in the constructor, and places them again on every
 * layout pass from the row's current size. The texts and the picture come from the table's data
 * source.
 */
#include "prizes/LotteryTableViewCell.h"

#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

namespace {

constexpr qreal winnerPictureSide = 40;
constexpr qreal winnerAmountWidth = 130;

}  // namespace

LotteryTableViewCell::LotteryTableViewCell(QWidget *parent)
    : TableViewCell(QStringLiteral("lott"), parent), img(new ImageView), nameLab(new Label), timeLab(new Label),
      moneyLab(new Label)
{
    setSelectionStyle(SelectionStyle::None);
    // Half of winnerPictureSide, so the picture is a circle; change the two together.
    img->setCornerRadius(20);
    img->setClipsToBounds(true);
    nameLab->setFont(Font::system(14));
    nameLab->setTextColor(Color::rgb(51, 51, 51));
    timeLab->setFont(Font::system(12));
    timeLab->setTextColor(Color::rgb(153, 153, 153));
    moneyLab->setFont(Font::system(15));
    moneyLab->setTextColor(QColor::fromRgbF(0.851f, 0.125f, 0.188f));
    moneyLab->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (View *part : std::initializer_list<View *>{img, nameLab, timeLab, moneyLab})
        addSubview(part);
}

void LotteryTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const QRectF area = bounds();
    // The picture and the amount are placed first because the text column is what remains between
    // them. In a row of 375 by 75 the picture ends at 55 and the amount starts at 230, so the text
    // starts at 67 and is 230 - 67 - 8 = 155 wide.
    img->setFrame(QRectF(15, (area.height() - winnerPictureSide) / 2, winnerPictureSide, winnerPictureSide));
    moneyLab->setFrame(QRectF(area.width() - winnerAmountWidth - 15, 0, winnerAmountWidth, area.height()));
    const qreal textLeft = img->frame().right() + 12;
    const qreal textWidth = moneyLab->frame().left() - textLeft - 8;
    nameLab->setFrame(QRectF(textLeft, area.height() / 2 - 22, textWidth, 20));
    timeLab->setFrame(QRectF(textLeft, area.height() / 2 + 2, textWidth, 18));
}
