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

// A stretch of a text laid out on one line, starting at `from` in the text.
struct LinePiece {
    TextLayout layout;
    qsizetype from = 0;
    qsizetype length = 0;
};

constexpr qsizetype kFirstPieceLength = 64;

// The text's head (or tail), doubled in length until it is wider than `width` or is the whole
// text: a cut needs no more of a long text than that.
LinePiece widerPiece(const AttributedString &text, qreal width, bool tail, const TextLayout::Options &options)
{
    const qsizetype length = text.length();
    for (qsizetype size = kFirstPieceLength;; size *= 2) {
        size = qMin(size, length);
        const qsizetype from = tail ? cutBefore(text.string(), length - size) : 0;
        const qsizetype to = tail ? length : cutAfter(text.string(), size);
        TextLayout layout = singleLine(text.attributedSubstring({from, to - from}), options);
        if (layout.usedWidth() > width || to - from == length)
            return {std::move(layout), from, to - from};
    }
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
    if (text.length() == 0 || mode == Qt::ElideNone)
        return text;
    const LinePiece head = widerPiece(text, width, false, options);
    if (head.length == text.length() && head.layout.usedWidth() <= width)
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
        const auto beyond = [&](qsizetype at) { return head.layout.xOf(at) > headRoom; };
        return cutBefore(string, firstPosition(1, head.length, beyond) - 1);
    };
    const auto tailStart = [&](qreal tailRoom, qsizetype from) {
        const LinePiece tail = widerPiece(text, width, true, options);
        const qreal tailWidth = tail.layout.usedWidth();
        const auto fits = [&](qsizetype at) { return tailWidth - tail.layout.xOf(at - tail.from) <= tailRoom; };
        return cutAfter(string, firstPosition(qMax(from, tail.from), length - 1, fits));
    };

    qsizetype cutFrom = 0;
    qsizetype cutTo = length;
    if (mode == Qt::ElideRight) {
        cutFrom = headEnd(room);
    } else if (mode == Qt::ElideLeft) {
        cutTo = tailStart(room, 0);
    } else {
        cutFrom = headEnd(room / 2);
        cutTo = tailStart(room - head.layout.xOf(cutFrom), cutFrom);
    }
    AttributedString shortened = text;
    shortened.replaceCharacters({cutFrom, cutTo - cutFrom}, ellipsis);
    return shortened;
}

}  // namespace TextFitting
