#pragma once
#include "platform/views/TableView.h"
#include "platform/views/View.h"

class PanGesture;

// The personal-centre side panel's list: choosing a row closes the panel
// (notification "SUSPENSIONVIEWDISAPPER_NOTIFICATIONNAME"). It has no rows yet.
class PersonalCenterView : public TableView, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    explicit PersonalCenterView(const QRectF &frame);

private:
    int numberOfRows(TableView &, int) override { return 0; }
    TableViewCell *cellForRow(TableView &, const IndexPath &) override { return nullptr; }
    void didSelectRow(TableView &table, const IndexPath &indexPath) override;
};

// The personal-centre side panel: white, its list over its bounds; a
// horizontal drag moves it, and its end closes the panel when the panel's
// right edge lies left of 0.41 of the screen, else asks for the service chat.
class PersonalCenterMainView : public View {
    Q_OBJECT
public:
    explicit PersonalCenterMainView(const QRectF &frame);

    void handlePan(PanGesture &pan);
};
