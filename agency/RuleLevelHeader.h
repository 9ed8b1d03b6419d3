#pragma once
#include "platform/views/View.h"

class Button;
class Label;

// The heading of one level's section of the rebate rules: "%@回水比例说明:"
// with the level's name, the failure text beside it when its rate list was
// lost, and the two column heads on the yellow strip.
class RuleLevelHeader : public View {
    Q_OBJECT
public:
    static constexpr qreal height = 60;
    static constexpr qreal rateColumnWidth = 120;

    RuleLevelHeader(qreal width, const QString &levelName, const QString &failure);

    Label *titleLab() const { return m_titleLab; }
    Label *tishiLab() const { return m_tishiLab; }

private:
    Button *addColumnHead(const QRectF &frame, const QString &title);

    Label *m_titleLab;
    Label *m_tishiLab;
};
