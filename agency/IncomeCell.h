#pragma once
#include "agency/IncomeModel.h"
#include "platform/views/TableViewCell.h"

class Label;

// One income period: its dates, its label, its rebate and its profit or loss.
class IncomeCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr qreal rowHeight = 40;
    static const QString identifier;  // "incomecell"

    explicit IncomeCell(QWidget *parent = nullptr);

    void setValueWithModel(const IncomeModel &model);
    // A server date cut to its month and day: the part before the first blank
    // without its first five characters ("2017-03-01 00:00:00" gives "03-01").
    // A date whose part before the blank is five characters or fewer stays as it came.
    static QString shortDate(const QString &date);

    Label *monthLab() const { return m_monthLab; }
    Label *fanliLab() const { return m_fanliLab; }
    Label *kuisunLab() const { return m_kuisunLab; }
    Label *numbLab() const { return m_numbLab; }
    // The width of the first column: 0.3 of the screen.
    qreal labline() const { return m_labline; }

protected:
    void layoutSubviews() override;

private:
    Label *m_monthLab;
    Label *m_fanliLab;
    Label *m_kuisunLab;
    Label *m_numbLab;
    View *m_line;
    qreal m_labline = 0;
};
