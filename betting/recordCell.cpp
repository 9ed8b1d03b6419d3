/*
 * Shows one line of white text on a clear row, refitting the label at each layout to the bounds
 * less 16 points left and 8 right.
 */
#include "betting/recordCell.h"

#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"

recordCell::recordCell(QWidget *parent) : TableViewCell(QStringLiteral("recordCell"), parent), m_titleLab(new Label)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Color::clear());
    m_titleLab->setFont(Font::system(14));
    m_titleLab->setTextColor(Color::white());
    addSubview(m_titleLab);
}

void recordCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    m_titleLab->setFrame(bounds().adjusted(16, 0, -8, 0));
}
