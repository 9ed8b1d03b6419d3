#include "ui/EmojiTextMeasurer.h"

#include "ui/EmojiText.h"
#include "platform/views/TextLayout.h"

namespace {

TextLayout emojiLayout(const QString &text, qreal pointSize, qreal wrapWidth)
{
    TextLayout::Options options;
    options.width = wrapWidth;
    options.wrap = TextLayout::Wrap::Characters;
    return TextLayout(EmojiText::attributed(text, pointSize), options);
}

}  // namespace

qreal EmojiTextMeasurer::width(const QString &text, qreal pointSize) const
{
    return emojiLayout(text, pointSize, TextLayout::kUnlimited).usedWidth();
}

QSizeF EmojiTextMeasurer::size(const QString &text, qreal pointSize, qreal wrapWidth) const
{
    if (text.isEmpty())
        return {0, 0};
    const TextLayout layout = emojiLayout(text, pointSize, wrapWidth);
    return {layout.usedWidth(), layout.height()};
}
