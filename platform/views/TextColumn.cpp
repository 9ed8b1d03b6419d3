/*
 * Shows text that is laid out as far down as asked, shifted up by one line spacing to cut the gap
 * above the first line.
 */
#include "platform/views/TextColumn.h"

#include <QPaintEvent>
#include <QPainter>

TextColumn::TextColumn(const AttributedString &text, const TextLayout::Options &options, QWidget *parent)
    : View(QRectF(0, 0, options.width, 0), parent), m_lines(text, options)
{
    setUserInteractionEnabled(false);
}

TextColumn::~TextColumn() = default;

qreal TextColumn::laidOutHeight() const { return qMax<qreal>(0, m_lines.bottom() - m_lines.lineSpacing()); }

void TextColumn::layOutTo(qreal y)
{
    // The first stretch tells the spacing above the first line, which the column leaves out.
    m_lines.layOutTo(0);
    // Adds back the spacing that draw cuts off.
    m_lines.layOutTo(y + m_lines.lineSpacing());
}

void TextColumn::paintEvent(QPaintEvent *event)
{
    // Kept because draw is not given the area to repaint.
    m_painted = event->rect();
    View::paintEvent(event);
}

void TextColumn::draw(QPainter &painter)
{
    m_lines.draw(painter, QPointF(0, -m_lines.lineSpacing()), QRectF(m_painted));
}
