#pragma once
#include "agency/FanshuiModel.h"
#include "platform/views/TableViewCell.h"

class Label;

// One day of rebates: the day, whether it met the conditions, the rate and
// the rebate amount, in four columns.
class backWaterCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr qreal rowHeight = 44;
    static const QString identifier;  // "backWaterCell"

    explicit backWaterCell(QWidget *parent = nullptr);

    void setvalueWithModel(const FanshuiModel &model);

    Label *dateM() const { return m_dateM; }
    Label *jieguoLab() const { return m_jieguoLab; }
    Label *biliLab() const { return m_biliLab; }
    Label *fanshuiLab() const { return m_fanshuiLab; }
    static QColor ownColor();  // the labels' own colour

protected:
    void layoutSubviews() override;

private:
    Label *m_dateM;
    Label *m_jieguoLab;
    Label *m_biliLab;
    Label *m_fanshuiLab;
    View *m_line;
};
