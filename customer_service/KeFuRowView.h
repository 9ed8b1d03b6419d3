#pragma once
#include "customer_service/KeFuRow.h"
#include "ui/CellView.h"

class Label;

// The view of one transport service chat row: bubble, avatar, then the
// text over them; agent rows also carry the sender's name.
class KeFuRowView : public CellView {
    Q_OBJECT
public:
    explicit KeFuRowView(const KeFuRow &row);

    // The clear holder of the row's emoji text label.
    static View *assembleMessageAtIndex(const KeFuRow &row);
    // A clear label in `aview`.
    static Label *creatMyLabel(const QString &text, const QRectF &frame, qreal afloat, View *aview);
};
