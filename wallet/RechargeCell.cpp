/*
 * Builds a channel row with icon, name and choice mark, leaving the icon picture and the name to
 * the caller. The icon's frame is fixed at creation; the name and the mark are placed from the
 * row's bounds at each layout.
 */
#include "wallet/RechargeCell.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"

const QString RechargeCell::reuseIdentifier = QStringLiteral("RechargeCell");

RechargeCell::RechargeCell(QWidget *parent) : TableViewCell(reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    image = new ImageView(QRectF(15, 13, 25, 25));
    image->setContentMode(ImageView::ContentMode::AspectFit);
    addSubview(image);
    zhifuLab = new Label;
    zhifuLab->setFont(Font::system(15));
    zhifuLab->setTextColor(Color::rgb(51, 51, 51));
    addSubview(zhifuLab);
    imgB = new Button;
    imgB->setImage(Images::named(QStringLiteral("img_cz_weixuanzhong")), Button::State::Normal);
    imgB->setImage(Images::named(QStringLiteral("img_cz_xuanzhong")), Button::State::Selected);
    // The mark only displays the choice and takes no taps itself.
    imgB->setUserInteractionEnabled(false);
    addSubview(imgB);
}

void RechargeCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const QRectF area = bounds();
    // The name ends `rightDis` points before the right edge. The mark starts 30 points before it,
    // so a value of 30 or more keeps a long name clear of the mark.
    zhifuLab->setFrame(QRectF(52, 0, area.width() - 52 - rightDis, area.height()));
    imgB->setFrame(QRectF(area.width() - 30, (area.height() - 20) / 2, 20, 20));
}
