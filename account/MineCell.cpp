/*
 * Lays out one menu row with fixed frames measured from the screen width. The views sit inside the
 * row's button, so their positions count from its corner, 10 points in from the cell's.
 */
#include "account/MineCell.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"

const QString MineCell::reuseIdentifier = QStringLiteral("CELL");

MineCell::MineCell(QWidget *parent) : TableViewCell(reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Color::clear());
    const qreal width = Screen::width();
    backBtn = new Button(QRectF(10, 10, width - 20, 44));
    backBtn->setBackgroundImage(Images::named(QStringLiteral("wode-tl-di")));
    backBtn->setBackgroundImage(Images::named(QStringLiteral("wode-tl-di-an")), Button::State::Highlighted);
    addSubview(backBtn);

    logoImg = new ImageView(QRectF(12, 10, 24, 24));
    backBtn->addSubview(logoImg);
    titleLab = new Label(QRectF(44, 0, 100, 44));
    titleLab->setFont(Font::bold(17));
    backBtn->addSubview(titleLab);
    // On a screen 375 wide the button is 355 wide; this label covers 185 to 305 and the arrow 323
    // to 335, so the two never meet.
    contentLab = new Label(QRectF(width - 190, 1, 120, 42));
    contentLab->setFont(Font::bold(14));
    contentLab->setTextColor(Color::rgb(59, 133, 255));
    contentLab->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    contentLab->setText(QStringLiteral("获取中..."));
    // Starts hidden; the table's cellForRow shows it for the first row and fills in the balance.
    contentLab->setHidden(true);
    backBtn->addSubview(contentLab);
    auto *arrow = new ImageView(QRectF(width - 52, 13, 12, 18));
    arrow->setImageNamed(QStringLiteral("img_wd_tx_jiantou"));
    backBtn->addSubview(arrow);
}
