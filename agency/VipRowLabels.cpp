/*
 * Gives a row's labels a common look once, through addColumns, and spreads them evenly with
 * layColumns, which can be repeated whenever the bounds change.
 */
#include "agency/VipRowLabels.h"

#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"

namespace VipRowLabels {

void addColumns(View *row, const QList<Label *> &columns)
{
    for (Label *column : columns) {
        column->setFont(Font::system(12));
        column->setTextColor(Color::rgb(51, 51, 51));
        column->setTextAlignment(Qt::AlignHCenter);
        row->addSubview(column);
    }
}

void layColumns(const QRectF &bounds, const QList<Label *> &columns)
{
    // A row 300 wide with four labels gives columns of 75, at 0, 75, 150 and 225.
    const qreal width = bounds.width() / columns.size();
    for (int index = 0; index < columns.size(); ++index)
        columns.at(index)->setFrame(QRectF(index * width, 0, width, bounds.height()));
}

}  // namespace VipRowLabels
