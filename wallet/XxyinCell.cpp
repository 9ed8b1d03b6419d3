/*
 * Draws one line of dark text for a table row, kept 12 points in from either side by refitting the
 * title label whenever the cell is laid out.
 */
#include "wallet/XxyinCell.h"

#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"

const QString XxyinCell::reuseIdentifier = QStringLiteral("xxcell");

XxyinCell::XxyinCell(QWidget *parent) : TableViewCell(reuseIdentifier, parent), title(new Label)
{
    setSelectionStyle(SelectionStyle::None);
    title->setFont(Font::system(14));
    title->setTextColor(Color::rgb(51, 51, 51));
    addSubview(title);
}

void XxyinCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    title->setFrame(bounds().adjusted(12, 0, -12, 0));
}
