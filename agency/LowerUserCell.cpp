/*
 * Draws one subordinate, with two stacked texts at the left and a coloured amount at the right.
 * setValueWithModel() fills the labels and sets the column width that layoutSubviews() then uses.
 */
#include "agency/LowerUserCell.h"

#include "agency/SignedAmount.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"

const QString LowerUserCell::identifier = QStringLiteral("lowerusercell");

LowerUserCell::LowerUserCell(QWidget *parent)
    : TableViewCell(identifier, parent), m_userLab(new Label), m_nickLab(new Label), m_kuicunLab(new Label), m_line(new View)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Color::white());
    m_userLab->setFont(Font::system(15));
    m_userLab->setTextColor(Color::rgb(51, 51, 51));
    m_nickLab->setFont(Font::system(12));
    m_nickLab->setTextColor(Color::rgb(137, 137, 137));
    m_kuicunLab->setFont(Font::system(15));
    m_kuicunLab->setTextAlignment(Qt::AlignCenter);
    for (Label *label : {m_userLab, m_nickLab, m_kuicunLab})
        addSubview(label);
    m_line->setBackgroundColor(Color::rgb(235, 235, 235));
    addSubview(m_line);
}

void LowerUserCell::setValueWithModel(const LowerDeleModel &model)
{
    m_userLab->setText(model.user_name());
    m_nickLab->setText(QStringLiteral("昵称:%1").arg(model.nick_name()));
    const SignedAmount loss = SignedAmount::of(model.lossmoney());
    m_kuicunLab->setText(loss.text);
    // Set at each fill, because a reused cell still has the colour of its last row.
    m_kuicunLab->setTextColor(loss.color(Color::rgb(59, 133, 255)));
    // LowerUserVC gives its first heading the same 0.4 share; the two must stay equal for the
    // columns to line up.
    m_widthline = Screen::width() * 0.4;
    setNeedsLayout();
}

void LowerUserCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const qreal height = bounds().height();
    // The name spans 8 to 30 and the nickname 30 to 48 of a 58 high row. On a 400 wide screen the
    // column is 160, so both are 144 wide after the 16 margin.
    m_userLab->setFrame(QRectF(16, 8, m_widthline - 16, 22));
    m_nickLab->setFrame(QRectF(16, 30, m_widthline - 16, 18));
    m_kuicunLab->setFrame(QRectF(m_widthline, 0, bounds().width() - m_widthline, height - 1));
    m_line->setFrame(QRectF(0, height - 1, bounds().width(), 1));
}
