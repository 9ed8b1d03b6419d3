#pragma once
#include "platform/views/TableViewCell.h"

class Label;
class View;

// The cell of chat lists: a time label at its top, and the row view that
// the list puts into it, on the cell itself above the content view.
class ChatCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString cellId = QStringLiteral("cellId");
    // The tag of the room's row view inside a cell.
    static constexpr int rowViewTag = 4000;

    explicit ChatCell(const QString &reuseIdentifier = cellId, QWidget *parent = nullptr);

    Label *timeLab() const { return m_timeLab; }
    void setTimeLab(Label *label);

    // Takes `rowView` in place of the one shown before (which is deleted).
    void showRowView(View *rowView);
    View *rowView() const;

protected:
    void layoutSubviews() override;

private:
    Label *m_timeLab = nullptr;
};
