/*
 * Builds the parts of a message row once, in the constructor, and lays out the three labels again
 * from the cell's current width in layoutSubviews(). The dot keeps the frame it is built with, in
 * the margin left of the title.
 */
#include "lobby/MessageTableViewCell.h"

#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

namespace {

constexpr qreal messageRowInset = 15;
constexpr qreal messageTimeWidth = 90;

}  // namespace

MessageTableViewCell::MessageTableViewCell(QWidget *parent)
    : TableViewCell(QStringLiteral("mess"), parent),
      biaotiLab(new Label),
      neirongLab(new Label),
      timeLab(new Label),
      imagdian(new ImageView(QRectF(4, 15, 7, 7)))
{
    setSelectionStyle(SelectionStyle::None);
    biaotiLab->setFont(Font::system(15));
    biaotiLab->setTextColor(Color::rgb(51, 51, 51));
    neirongLab->setFont(Font::system(13));
    neirongLab->setTextColor(Color::rgb(137, 137, 137));
    timeLab->setFont(Font::system(12));
    timeLab->setTextColor(Color::rgb(153, 153, 153));
    timeLab->setTextAlignment(Qt::AlignRight);
    imagdian->setImageNamed(QStringLiteral("img_dongtai_hongdian"));
    for (View *part : std::initializer_list<View *>{biaotiLab, neirongLab, timeLab, imagdian})
        addSubview(part);
}

void MessageTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const qreal width = bounds().width();
    timeLab->setFrame(QRectF(width - messageTimeWidth - messageRowInset, 8, messageTimeWidth, 22));
    // Uses the time label's new frame, so that one has to be set first. In a cell 375 wide the
    // time starts at 375 - 90 - 15 = 270 and the title is 270 - 15 - 8 = 247 wide, ending 8 short
    // of the time.
    biaotiLab->setFrame(QRectF(messageRowInset, 8, timeLab->frame().left() - messageRowInset - 8, 22));
    neirongLab->setFrame(QRectF(messageRowInset, 32, width - 2 * messageRowInset, 20));
}
