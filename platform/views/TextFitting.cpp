#include "platform/views/TextFitting.h"

#include <functional>

namespace {

constexpr int kShrinkSteps = 12;

TextLayout singleLine(const AttributedString &text, TextLayout::Options options)
{
    options.width = TextLayout::kUnlimited;
    options.wrap = TextLayout::Wrap::None;
    options.alignment = Qt::AlignLeft;
    options.maximumLines = 1;
    return TextLayout(text, options);
}

// Keeps a cut from falling between the halves of a surrogate pair.
qsizetype cutBefore(const QString &text, qsizetype at)
{
    return at > 0 && at < text.size() && text.at(at).isLowSurrogate() ? at - 1 : at;
}

qsizetype cutAfter(const QString &text, qsizetype at)
{
    return at > 0 && at < text.size() && text.at(at).isLowSurrogate() ? at + 1 : at;
}

// The first position in [from, to] at which `holds` holds, given that it
// holds at every position after one where it does; `to` + 1 when at none.
qsizetype firstPosition(qsizetype from, qsizetype to, const std::function<bool(qsizetype)> &holds)
{
    qsizetype low = from;
    qsizetype high = to + 1;
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (holds(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

}  // namespace

namespace TextFitting {

qreal shrinkScale(qreal minimumScale, const std::function<bool(qreal)> &fits)
{
    if (minimumScale <= 0 || minimumScale >= 1 || fits(1))
        return 1;
    if (!fits(minimumScale))
        return minimumScale;
    qreal low = minimumScale;
    qreal high = 1;
    for (int step = 0; step < kShrinkSteps; ++step) {
        const qreal middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

AttributedString elided(const AttributedString &text, qreal width, Qt::TextElideMode mode,
                        const TextLayout::Options &options)
{
    const TextLayout whole = singleLine(text, options);
    const qreal total = whole.usedWidth();
    if (total <= width || text.length() == 0 || mode == Qt::ElideNone)
        return text;
    const qsizetype length = text.length();
    const QString ellipsis(QChar(0x2026));
    const qreal ellipsisWidth =
        singleLine(AttributedString(ellipsis, text.attributesAt(length - 1)), options).usedWidth();
    const qreal room = qMax<qreal>(0, width - ellipsisWidth);
    const QString &string = text.string();

    // The widest head and tail of the given widths, searched for over the
    // positions: only the few positions the search visits are measured.
    const auto headEnd = [&](qreal headRoom) {
        const qsizetype beyond = firstPosition(1, length, [&](qsizetype at) { return whole.xOf(at) > headRoom; });
        return cutBefore(string, beyond - 1);
    };
    const auto tailStart = [&](qreal tailRoom, qsizetype from) {
        const auto fits = [&](qsizetype at) { return total - whole.xOf(at) <= tailRoom; };
        return cutAfter(string, firstPosition(from, length - 1, fits));
    };

    qsizetype cutFrom = 0;
    qsizetype cutTo = length;
    if (mode == Qt::ElideRight) {
        cutFrom = headEnd(room);
    } else if (mode == Qt::ElideLeft) {
        cutTo = tailStart(room, 0);
    } else {
        cutFrom = headEnd(room / 2);
        cutTo = tailStart(room - whole.xOf(cutFrom), cutFrom);
    }
    AttributedString shortened = text;
    shortened.replaceCharacters({cutFrom, cutTo - cutFrom}, ellipsis);
    return shortened;
}

}  // namespace TextFitting
