#pragma once
#include <QRectF>
#include <QString>

class Button;
class ImageView;
class Label;
class TableView;
class View;

// What the back office's list screens (subordinates, income) are built of.
namespace BackOfficeListParts {

// A picker's face: its current choice, an arrow `arrowLeft` points from the
// left, and a clear button over both that opens the picker.
struct PickerFilter {
    Label *text = nullptr;
    ImageView *arrow = nullptr;
    Button *button = nullptr;
};
PickerFilter addPickerFilter(View *parent, const QRectF &frame, qreal arrowLeft, const QString &name);

// A column heading of the list, grey on the heading strip.
Label *addHeading(View *parent, const QRectF &frame, const QString &text);

// The list: clear, no separators, no scroll indicator, rows of `rowHeight`.
TableView *addList(View *parent, const QRectF &frame, qreal rowHeight);

// The hint over the list (centred grey text), shown until the first reply.
Label *addHint(View *parent, const QRectF &listFrame);

}  // namespace BackOfficeListParts
