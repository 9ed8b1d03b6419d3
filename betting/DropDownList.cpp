/*
 * Builds the three layers of a drop-down list, which the caller stacks in order: the cover on the
 * parent, the panel on the cover, the table in the panel. Each function adds its view to the one
 * it is given and returns it for the next step.
 */
#include "betting/DropDownList.h"

#include "betting/recordCell.h"
#include "platform/views/Color.h"
#include "platform/views/TableView.h"
#include "platform/views/TableViewCell.h"
#include "platform/views/TapGesture.h"

namespace DropDownList {

View *makeCover(View *parent, std::function<void()> outsideTap)
{
    auto *cover = new View(parent->bounds());
    auto *tap = new TapGesture([outsideTap = std::move(outsideTap)](GestureRecognizer &) { outsideTap(); });
    // Taps on a row of the list go to its table.
    tap->setShouldBegin([](GestureRecognizer &recognizer) {
        // Climbs from the touched view up to the cover. A table cell on the way stops the tap from
        // beginning; the panel's bare edge has none, so a tap there runs outsideTap too.
        View *view = recognizer.view();
        for (View *touched = view->hitTest(recognizer.locationInView(view)); touched && touched != view;
             touched = touched->superview())
            if (qobject_cast<TableViewCell *>(touched))
                return false;
        return true;
    });
    cover->addGestureRecognizer(tap);
    parent->addSubview(cover);
    return cover;
}

View *makePanel(View *cover, const QRectF &frame)
{
    auto *panel = new View(frame);
    panel->setBackgroundColor(Color::black());
    panel->setCornerRadius(8);
    panel->setClipsToBounds(true);
    cover->addSubview(panel);
    return panel;
}

TableView *makeList(View *panel, const QRectF &frame)
{
    auto *table = new TableView(frame);
    table->setBackgroundColor(Color::clear());
    table->setBounces(false);
    table->setRowHeight(recordCell::rowHeight);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    // The row class is registered here, so a data source can dequeue by "recordCell" without
    // registering it.
    table->registerCell(QStringLiteral("recordCell"), [] { return new recordCell; });
    panel->addSubview(table);
    return table;
}

}  // namespace DropDownList
