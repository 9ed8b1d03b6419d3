/*
 * Builds and places the labels of a record row, and splits a timestamp text into the date and the
 * time that two of them show.
 */
#include "wallet/RecordRow.h"

#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"

namespace RecordRow {

Label *addLabel(View *cell, qreal pointSize)
{
    auto *label = new Label;
    label->setFont(Font::system(pointSize));
    label->setTextColor(Color::rgb(51, 51, 51));
    label->setTextAlignment(Qt::AlignHCenter);
    cell->addSubview(label);
    return label;
}

void layout(View *cell, Label *dateM, Label *dateH, const QList<View *> &columns)
{
    const QRectF bounds = cell->bounds();
    // One share goes to the date and time, so an empty list still divides by 1. A 300 by 60 cell
    // with two columns gives 100 each, with the date at y 10 and the time at y 30.
    const qreal width = bounds.width() / (columns.size() + 1);
    dateM->setFrame(QRectF(0, bounds.height() / 2 - 20, width, 20));
    dateH->setFrame(QRectF(0, bounds.height() / 2, width, 20));
    for (int i = 0; i < columns.size(); ++i)
        columns[i]->setFrame(QRectF(width * (i + 1), 0, width, bounds.height()));
}

QString dayOf(const QString &addTime) { return addTime.section(QLatin1Char(' '), 0, 0); }

// Everything after the first blank, later blanks included.
QString timeOf(const QString &addTime) { return addTime.section(QLatin1Char(' '), 1); }

}  // namespace RecordRow
