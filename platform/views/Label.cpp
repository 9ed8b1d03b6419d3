#include "platform/views/Label.h"

#include "platform/views/Font.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <limits>

namespace {

constexpr qreal kUnlimited = std::numeric_limits<qreal>::max() / 4;

bool truncates(Label::LineBreak mode)
{
    return mode == Label::LineBreak::TruncateHead || mode == Label::LineBreak::TruncateTail
        || mode == Label::LineBreak::TruncateMiddle;
}

Qt::TextElideMode elideMode(Label::LineBreak mode)
{
    switch (mode) {
    case Label::LineBreak::TruncateHead:
        return Qt::ElideLeft;
    case Label::LineBreak::TruncateMiddle:
        return Qt::ElideMiddle;
    default:
        return Qt::ElideRight;
    }
}

}  // namespace

Label::Label(const QRectF &frame, QWidget *parent) : View(frame, parent)
{
    setFont(Font::system(17));
    setUserInteractionEnabled(false);
}

void Label::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    changed();
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void Label::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void Label::setTextAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void Label::setNumberOfLines(int lines)
{
    m_numberOfLines = qMax(0, lines);
    changed();
}

void Label::setLineBreakMode(LineBreak mode)
{
    m_lineBreak = mode;
    changed();
}

void Label::setColorRanges(const QList<ColorRange> &ranges)
{
    m_colorRanges = ranges;
    update();
}

void Label::setLineSpacing(qreal spacing)
{
    m_lineSpacing = spacing;
    changed();
}

void Label::changed()
{
    updateGeometry();
    update();
}

void Label::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        changed();
    View::changeEvent(event);
}

QList<Label::Line> Label::lines(qreal width, qreal maxHeight) const
{
    QList<Line> result;
    if (m_text.isEmpty())
        return result;
    QString text = m_text;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const bool singleLine = m_numberOfLines == 1;
    QTextOption option;
    if (m_lineBreak == LineBreak::CharWrap)
        option.setWrapMode(QTextOption::WrapAnywhere);
    else if (singleLine && m_lineBreak != LineBreak::WordWrap)
        option.setWrapMode(QTextOption::NoWrap);
    else
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    QTextLayout layout(text, font());
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        result.append({text.mid(line.textStart(), line.textLength()), line.textStart(), line.naturalTextWidth()});
    }
    layout.endLayout();

    const QFontMetricsF metrics(font());
    const qreal lineHeight = metrics.height();
    qsizetype fitting = result.size();
    if (m_numberOfLines > 0)
        fitting = qMin<qsizetype>(fitting, m_numberOfLines);
    if (maxHeight < kUnlimited) {
        const auto byHeight = qsizetype(std::floor((maxHeight + m_lineSpacing + 0.5) / (lineHeight + m_lineSpacing)));
        fitting = qMax<qsizetype>(1, qMin(fitting, byHeight));
    }
    if (fitting < result.size()) {
        Line &last = result[fitting - 1];
        result.resize(fitting);
        if (truncates(m_lineBreak)) {
            QString rest = text.mid(last.start);
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            last.text = metrics.elidedText(rest, elideMode(m_lineBreak), width);
            last.width = metrics.horizontalAdvance(last.text);
            if (m_lineBreak != LineBreak::TruncateTail)
                last.start = -1;
        }
    }
    for (Line &line : result) {
        while (line.text.endsWith(QChar::LineSeparator))
            line.text.chop(1);
        line.width = qMin(line.width, width);
    }
    return result;
}

QSizeF Label::sizeThatFits(const QSizeF &size) const
{
    const qreal width = size.width() > 0 ? size.width() : kUnlimited;
    const QList<Line> found = lines(width, kUnlimited);
    if (found.isEmpty())
        return {0, 0};
    qreal widest = 0;
    for (const Line &line : found)
        widest = qMax(widest, line.width);
    const qreal lineHeight = QFontMetricsF(font()).height();
    const qreal height = found.size() * lineHeight + (found.size() - 1) * m_lineSpacing;
    return {std::ceil(widest), std::ceil(height)};
}

void Label::draw(QPainter &painter)
{
    const QRectF area = bounds();
    const QList<Line> shown = lines(area.width(), area.height());
    if (shown.isEmpty())
        return;
    const qreal lineHeight = QFontMetricsF(font()).height();
    const qreal textHeight = shown.size() * lineHeight + (shown.size() - 1) * m_lineSpacing;
    qreal y = (area.height() - textHeight) / 2;
    painter.save();
    painter.setClipRect(area);
    for (const Line &line : shown) {
        qreal x = 0;
        if (m_alignment & Qt::AlignRight)
            x = area.width() - line.width;
        else if (m_alignment & Qt::AlignHCenter)
            x = (area.width() - line.width) / 2;
        QTextLayout layout(line.text, font());
        QList<QTextLayout::FormatRange> formats;
        if (line.start >= 0) {
            for (const ColorRange &range : m_colorRanges) {
                const int from = qMax(range.start, line.start) - line.start;
                const int to = qMin<int>(range.start + range.length, line.start + int(line.text.size())) - line.start;
                if (to <= from)
                    continue;
                QTextLayout::FormatRange format;
                format.start = from;
                format.length = to - from;
                format.format.setForeground(range.color);
                formats.append(format);
            }
        }
        layout.setFormats(formats);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine textLine = layout.createLine();
        layout.endLayout();
        painter.setPen(m_textColor);
        if (textLine.isValid())
            layout.draw(&painter, QPointF(x, y));
        y += lineHeight + m_lineSpacing;
    }
    painter.restore();
}
