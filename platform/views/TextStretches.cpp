/*
 * Builds a long text lazily: each pass lays out one more stretch from where the last one ended and
 * stacks it below. Line counts, heights and drawing all read that growing list, so they cover only
 * what layOutTo() has reached.
 */
#include "platform/views/TextStretches.h"

namespace {

// The characters of each stretch's lines: a few screens of text.
constexpr qsizetype kStretchLength = 4096;

}  // namespace

TextStretches::TextStretches(const AttributedString &text, const TextLayout::Options &options)
    : m_text(text), m_options(options)
{
    // Either limit would cut every stretch short, not the text as a whole.
    m_options.maximumLines = 0;
    m_options.maximumHeight = TextLayout::kUnlimited;
}

qsizetype TextStretches::lineCount() const
{
    return m_stretches.empty() ? 0 : m_stretches.back().firstLine + m_stretches.back().layout.lines().size();
}

qreal TextStretches::bottom() const
{
    return m_stretches.empty() ? 0 : m_stretches.back().top + m_stretches.back().layout.height();
}

qreal TextStretches::lineSpacing() const
{
    return m_stretches.empty() ? 0 : m_stretches.front().layout.lineSpacing();
}

qsizetype TextStretches::linesWithin(qreal y) const
{
    qsizetype count = 0;
    for (const Stretch &stretch : m_stretches) {
        const QList<TextLayout::Line> &lines = stretch.layout.lines();
        if (stretch.top + stretch.layout.height() <= y) {
            count = stretch.firstLine + lines.size();
            continue;
        }
        // All earlier stretches fitted, so `count` equals this stretch's `firstLine` here and the
        // index starts at 0.
        while (count - stretch.firstLine < lines.size()
               && stretch.top + lines.at(count - stretch.firstLine).band.bottom() <= y)
            ++count;
        break;
    }
    return count;
}

bool TextStretches::meets(const Stretch &stretch, qreal top, qreal bottom)
{
    return stretch.top <= bottom && stretch.top + stretch.layout.height() >= top;
}

void TextStretches::layOutTo(qreal y)
{
    while (!m_whole && (m_stretches.empty() || bottom() < y)) {
        TextLayout::Options options = m_options;
        options.startAt = m_stretches.empty() ? 0 : m_stretches.back().layout.lines().last().range.end();
        options.maximumLength = kStretchLength;
        TextLayout layout(m_text, options);
        // A stretch that gets no further than its start also ends the text; otherwise this loop
        // would never finish.
        const bool ended = !layout.isTruncated() || layout.lines().last().range.end() <= options.startAt;
        // bottom() and lineCount() are read before the push, so they give the end of the previous
        // stretch.
        m_stretches.push_back({bottom(), lineCount(), std::move(layout)});
        m_whole = ended;
    }
}

void TextStretches::draw(QPainter &painter, const QPointF &origin, const QRectF &shown, qsizetype lineCount) const
{
    for (const Stretch &stretch : m_stretches) {
        if (lineCount >= 0 && stretch.firstLine >= lineCount)
            break;
        if (!meets(stretch, shown.top() - origin.y(), shown.bottom() - origin.y()))
            continue;
        // Lines are counted from the stretch's own first: with 150 asked for and `firstLine` 100,
        // 50 remain.
        const qsizetype lines = lineCount < 0 ? -1 : lineCount - stretch.firstLine;
        stretch.layout.draw(painter, origin + QPointF(0, stretch.top), lines);
    }
}
