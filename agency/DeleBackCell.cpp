/*
 * Builds a menu row from a background picture and a rounded button of the same size, with the icon
 * and title inside the button. The constructor sets what stays fixed; whoever fills the cell
 * supplies images, texts, action and leftline.
 */
#include "agency/DeleBackCell.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

namespace {

constexpr qreal rowButtonInset = 12;
constexpr qreal rowIconSide = 40;

}  // namespace

DeleBackCell::DeleBackCell(QWidget *parent)
    : TableViewCell(QStringLiteral("delecell"), parent),
      imag(new ImageView),
      lab(new Label),
      backImag(new ImageView),
      backBut(new Button)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Color::clear());
    lab->setFont(Font::bold(18));
    backBut->setCornerRadius(5);
    backBut->setClipsToBounds(true);
    addSubview(backImag);
    addSubview(backBut);
    backBut->addSubview(imag);
    backBut->addSubview(lab);
}

void DeleBackCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const QRectF area = bounds().adjusted(rowButtonInset, 6, -rowButtonInset, -6);
    backImag->setFrame(area);
    backBut->setFrame(area);
    // leftline counts from the cell's edge but the icon's frame is relative to the button, so the
    // button's inset comes off: 100 becomes 88.
    const qreal iconLeft = leftline - rowButtonInset;
    imag->setFrame(QRectF(iconLeft, (area.height() - rowIconSide) / 2, rowIconSide, rowIconSide));
    lab->setFrame(QRectF(iconLeft + rowIconSide + 16, 0, area.width() - iconLeft - rowIconSide - 16, area.height()));
}
