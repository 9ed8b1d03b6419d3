#include "platform/views/TextColumn.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

// The characters of each stretch's lines: a few screens of text.
constexpr qsizetype kStretchLength = 4096;

}  // namespace

TextColumn::TextColumn(const AttributedString &text, const TextLayout::Options &options, QWidget *parent)
    : View(QRectF(0, 0, options.width, 0), parent), m_text(text), m_options(options)
{
    m_options.maximumLines = 0;
    m_options.maximumHeight = TextLayout::kUnlimited;
    setUserInteractionEnabled(false);
}

TextColumn::~TextColumn() = default;

qreal TextColumn::bottom() const
{
    return m_stretches.empty() ? 0 : m_stretches.back().top + m_stretches.back().layout.height();
}

qreal TextColumn::laidOutHeight() const
{
    return m_stretches.empty() ? 0 : qMax<qreal>(0, bottom() - m_stretches.front().layout.lineSpacing());
}

void TextColumn::layOutTo(qreal y)
{
    while (!m_whole && (m_stretches.empty() || laidOutHeight() < y)) {
        TextLayout::Options options = m_options;
        options.startAt = m_stretches.empty() ? 0 : m_stretches.back().layout.lines().last().range.end();
        options.maximumLength = kStretchLength;
        TextLayout layout(m_text, options);
        const bool ended = !layout.isTruncated() || layout.lines().last().range.end() <= options.startAt;
        m_stretches.push_back({bottom(), std::move(layout)});
        m_whole = ended;
    }
}

void TextColumn::paintEvent(QPaintEvent *event)
{
    m_painted = event->rect();
    View::paintEvent(event);
}

void TextColumn::draw(QPainter &painter)
{
    if (m_stretches.empty())
        return;
    const QRect &shown = m_painted;
    const qreal spacing = m_stretches.front().layout.lineSpacing();
    for (const Stretch &stretch : m_stretches) {
        const qreal top = stretch.top - spacing;
        if (top > shown.bottom() + 1 || top + stretch.layout.height() < shown.top())
            continue;
        stretch.layout.draw(painter, QPointF(0, top));
    }
}
