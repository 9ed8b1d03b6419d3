#include "lobby/DynamicsCell.h"

#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

namespace {

constexpr qreal dynamicsTimeWidth = 85;
constexpr qreal dynamicsTextLeft = 45;

}  // namespace

DynamicsCell::DynamicsCell(QWidget *parent)
    : TableViewCell(QStringLiteral("DynamicsCell"), parent),
      iconImage(new ImageView(QRectF(15, 11, 20, 20))),
      pointIma(new ImageView(QRectF(31, 8, 8, 8))),
      messageLabel(new Label),
      timeLabel(new Label)
{
    setSelectionStyle(SelectionStyle::None);
    iconImage->setImageNamed(QStringLiteral("img_dongtai_gonggao"));
    pointIma->setImageNamed(QStringLiteral("img_dongtai_hongdian"));
    messageLabel->setFont(Font::system(14));
    messageLabel->setTextColor(Color::rgb(51, 51, 51));
    timeLabel->setFont(Font::system(12));
    timeLabel->setTextColor(Color::rgb(153, 153, 153));
    timeLabel->setTextAlignment(Qt::AlignRight);
    for (View *part : std::initializer_list<View *>{iconImage, messageLabel, timeLabel, pointIma})
        addSubview(part);
}

void DynamicsCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const QRectF area = bounds();
    timeLabel->setFrame(QRectF(area.width() - dynamicsTimeWidth - 15, 0, dynamicsTimeWidth, area.height()));
    messageLabel->setFrame(
        QRectF(dynamicsTextLeft, 0, timeLabel->frame().left() - dynamicsTextLeft - 8, area.height()));
}
