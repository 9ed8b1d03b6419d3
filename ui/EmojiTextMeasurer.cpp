/*
 * Builds the attributed text with its emoji pictures, lays it out and reads the sizes off the
 * layout. width keeps its results by point size and text, while size and measured lay the text out
 * on each call. measured also hands the layout back, and size drops it.
 */
#include "ui/EmojiTextMeasurer.h"

#include "ui/EmojiText.h"
#include "platform/views/TextLayout.h"

namespace {

TextLayout emojiLayout(const AttributedString &text, qreal wrapWidth)
{
    TextLayout::Options options;
    options.width = wrapWidth;
    options.wrap = TextLayout::Wrap::Characters;
    return TextLayout(text, options);
}

}  // namespace

qreal EmojiTextMeasurer::width(const QString &text, qreal pointSize) const
{
    const std::pair<qreal, QString> key(pointSize, text);
    if (const auto kept = m_widths.constFind(key); kept != m_widths.cend())
        return *kept;
    // A full cache is emptied whole before the next width goes in, which keeps the count within
    // kWidthsKept.
    if (m_widths.size() >= kWidthsKept)
        m_widths.clear();
    const qreal width = emojiLayout(EmojiText::attributed(text, pointSize), TextLayout::kUnlimited).usedWidth();
    m_widths.insert(key, width);
    return width;
}

QSizeF EmojiTextMeasurer::size(const QString &text, qreal pointSize, qreal wrapWidth) const
{
    return measured(text, pointSize, wrapWidth).size;
}

MeasuredText EmojiTextMeasurer::measured(const QString &text, qreal pointSize, qreal wrapWidth) const
{
    MeasuredText measured{EmojiText::attributed(text, pointSize), {0, 0}, {}};
    // Empty text keeps the size 0 x 0 and gets no layout.
    if (!text.isEmpty()) {
        measured.layout = std::make_shared<const TextLayout>(emojiLayout(measured.text, wrapWidth));
        measured.size = {measured.layout->usedWidth(), measured.layout->height()};
    }
    return measured;
}
