#pragma once
#include <QRectF>
#include <functional>

class TableView;
class View;

// The drop-down lists of the forms: a clear cover over the screen that a
// tap outside the list closes, a black rounded panel on it, and a list of
// recordCell rows in the panel.
namespace DropDownList {

// A clear cover over all of `parent`; a tap on it outside a table row runs `outsideTap`.
View *makeCover(View *parent, std::function<void()> outsideTap);
// A black panel with corners of radius 8 that clips its content, added to `cover`.
View *makePanel(View *cover, const QRectF &frame);
// A list of recordCell rows ("recordCell", 36 points high, no bounce, no separators) at `frame` of
// `panel`; the caller gives it its data source and delegate.
TableView *makeList(View *panel, const QRectF &frame);

}  // namespace DropDownList
