/*
 * Creates the common pieces of the back office's list screens. Each function adds its view to the
 * given parent and returns pointers to what it made, leaving the caller to set the changing text,
 * the button actions and the table's data source.
 */
#include "agency/BackOfficeListParts.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/TableView.h"

namespace BackOfficeListParts {

PickerFilter addPickerFilter(View *parent, const QRectF &frame, qreal arrowLeft, const QString &name)
{
    PickerFilter filter;
    auto *face = new View(frame);
    face->setBackgroundColor(Color::white());
    face->setCornerRadius(4);
    parent->addSubview(face);
    // The text ends 4 points before the arrow. With arrowLeft at 80 it is right-aligned against 76
    // and the arrow covers 80 to 92, so the frame must be at least arrowLeft + 12 wide to hold it.
    filter.text = new Label(QRectF(0, 0, arrowLeft - 4, frame.height()));
    filter.text->setFont(Font::system(15));
    filter.text->setTextColor(Color::rgb(51, 51, 51));
    filter.text->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    face->addSubview(filter.text);
    filter.arrow = new ImageView(QRectF(arrowLeft, (frame.height() - 12) / 2, 12, 12));
    filter.arrow->setImageNamed(QStringLiteral("img_jlcx_xl_sanjiao"));
    face->addSubview(filter.arrow);
    // Added last so that it lies over the text and the arrow and takes the taps on both. It uses
    // bounds, not frame, because its position is relative to the face.
    filter.button = new Button(face->bounds());
    filter.button->setAccessibleName(name);
    face->addSubview(filter.button);
    return filter;
}

Label *addHeading(View *parent, const QRectF &frame, const QString &text)
{
    auto *heading = new Label(frame);
    heading->setText(text);
    heading->setFont(Font::system(14));
    heading->setTextColor(Color::rgb(137, 137, 137));
    heading->setTextAlignment(Qt::AlignCenter);
    heading->setBackgroundColor(Color::rgb(244, 244, 246));
    parent->addSubview(heading);
    return heading;
}

TableView *addList(View *parent, const QRectF &frame, qreal rowHeight)
{
    auto *table = new TableView(frame);
    table->setTableFooterView(new View);
    table->setRowHeight(rowHeight);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setBackgroundColor(Color::clear());
    table->setShowsVerticalScrollIndicator(false);
    table->setAllowsSelection(false);
    parent->addSubview(table);
    return table;
}

Label *addHint(View *parent, const QRectF &listFrame)
{
    // The position is worked out from the list's frame, so the hint needs the same parent as the
    // list.
    auto *hint = new Label(QRectF(listFrame.x(), listFrame.y() + 120, listFrame.width(), 30));
    hint->setText(QStringLiteral("获取中..."));
    hint->setFont(Font::system(15));
    hint->setTextColor(Color::rgb(137, 137, 137));
    hint->setTextAlignment(Qt::AlignHCenter);
    // Lets touches through to the list beneath.
    hint->setUserInteractionEnabled(false);
    parent->addSubview(hint);
    return hint;
}

}  // namespace BackOfficeListParts
