#pragma once
#include "platform/views/TableView.h"

// The table of the app's lists whose rows hold buttons. Touches reach a
// row's buttons at once, and a drag that starts on a button scrolls the
// table: the base table view already behaves so, and Mytable names that
// contract for its users and tests.
class Mytable : public TableView {
    Q_OBJECT
public:
    using TableView::TableView;
};
