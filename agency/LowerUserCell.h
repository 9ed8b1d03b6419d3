#pragma once
#include "agency/LowerDeleModel.h"
#include "platform/views/TableViewCell.h"

class Label;

// One subordinate: the user name over the nickname in the left column, the
// loss at the right.
class LowerUserCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr qreal rowHeight = 58;
    static const QString identifier;  // "lowerusercell"

    explicit LowerUserCell(QWidget *parent = nullptr);

    void setValueWithModel(const LowerDeleModel &model);

    Label *userLab() const { return m_userLab; }
    Label *nickLab() const { return m_nickLab; }
    Label *kuicunLab() const { return m_kuicunLab; }
    // The width of the user-name column: 0.4 of the screen.
    qreal widthline() const { return m_widthline; }

protected:
    void layoutSubviews() override;

private:
    Label *m_userLab;
    Label *m_nickLab;
    Label *m_kuicunLab;
    View *m_line;
    qreal m_widthline = 0;
};
