/*
 * Lays out a row as two labels, the left one fixed and the right one stretched to the row's width.
 * The labels are public and the table's data source writes their texts.
 */
#include "betting/RecentlyTenQiCell.h"

#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"

RecentlyTenQiCell::RecentlyTenQiCell(const QString &reuseIdentifier) : TableViewCell(reuseIdentifier)
{
    setBackgroundColor(Color::clear());
    setSelectionStyle(SelectionStyle::None);
    qiNumLab = new Label(QRectF(24, 8, 100, 14));
    qiNumLab->setFont(Font::system(14));
    qiNumLab->setTextColor(Color::rgb(51, 51, 51));
    addSubview(qiNumLab);
    // The width stays 0 until sizeChanged knows the row's own.
    resultsLab = new Label(QRectF(138, 8, 0, 14));
    resultsLab->setFont(Font::system(14));
    resultsLab->setTextColor(Color::rgb(59, 133, 255));
    addSubview(resultsLab);
}

void RecentlyTenQiCell::sizeChanged()
{
    TableViewCell::sizeChanged();
    // Starts at 138 and keeps 20 free on the right: a row 355 wide gives 197. A row narrower than
    // 158 gives 0 rather than a negative width.
    resultsLab->setFrame(QRectF(138, 8, qMax<qreal>(0, bounds().width() - 138 - 20), 14));
}
