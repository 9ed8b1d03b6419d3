#include "platform/views/TextLayout.h"

#include "platform/views/FontConfigWarmUp.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Wide enough for any text, small enough for Qt's fixed-point line widths.
constexpr qreal kWidestLine = 1e7;

QFont scaledFont(QFont font, qreal scale)
{
    if (scale == 1)
        return font;
    if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, qRound(font.pixelSize() * scale)));
    else
        font.setPointSizeF(qMax<qreal>(1, font.pointSizeF() * scale));
    return font;
}

bool isCarriageReturnBeforeNewline(const QString &text, qsizetype at)
{
    return text.at(at) == u'\r' && at + 1 < text.size() && text.at(at + 1) == u'\n';
}

// The character at `at` ends its line; of "\r\n", the "\n" does.
bool breaksLine(const QString &text, qsizetype at)
{
    const QChar c = text.at(at);
    return c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator
        || (c == u'\r' && !isCarriageReturnBeforeNewline(text, at));
}

// The characters of `range` as laid out: line breaks become line separators, one character for
// one, so that ranges keep their places.
QString layoutString(const QString &text, TextRange range)
{
    QString shown = text.mid(range.location, range.length);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const qsizetype at = range.location + i;
        if (isCarriageReturnBeforeNewline(text, at))
            shown[i] = QChar(0x200B);
        else if (breaksLine(text, at))
            shown[i] = QChar::LineSeparator;
    }
    return shown;
}

QTextOption::WrapMode wrapMode(TextLayout::Wrap wrap)
{
    switch (wrap) {
    case TextLayout::Wrap::Characters:
        return QTextOption::WrapAnywhere;
    case TextLayout::Wrap::Words:
        return QTextOption::WrapAtWordBoundaryOrAnywhere;
    case TextLayout::Wrap::None:
        break;
    }
    return QTextOption::NoWrap;
}

// Characters from a line's start to the end of its word beyond which the line is cut anywhere.
constexpr qsizetype kLongWord = 256;

// Objects of one format in one range at most: Qt shapes each range on its own, and a
// cursor query walks its line's first range from its start.
constexpr int kLongestObjectRange = 64;

// Runs whose characters take one format (objects of one width, whatever their images).
bool formatsAlike(const TextAttributes &a, const TextAttributes &b)
{
    return a.font == b.font && a.foregroundColor == b.foregroundColor && a.underline == b.underline
        && a.kerning == b.kerning && a.inlineObject.has_value() == b.inlineObject.has_value()
        && (!a.inlineObject || a.inlineObject->width == b.inlineObject->width);
}

// Adds the object character at `at`, joined to the objects just before it when they are alike.
void addObjectFormat(QList<QTextLayout::FormatRange> &formats, qsizetype at, const QTextCharFormat &format)
{
    QTextLayout::FormatRange *last = formats.isEmpty() ? nullptr : &formats.last();
    if (last && last->start + last->length == at && last->length < kLongestObjectRange
        && last->format == format) {
        ++last->length;
        return;
    }
    formats.append({int(at), 1, format});
}

// Qt looks for a word's end on each line it starts, so a word of many lines costs their
// square: a line that starts within a long word is laid out as its cut anywhere, which is
// what Qt makes of it unless the word ends on the line. The end of the word at the line's
// start is found once per word; returns it.
qsizetype layOutBreakingLongWords(QTextLayout &layout, QTextLine &line, qreal width, QTextBoundaryFinder &breaks,
                                  qsizetype wordEnd)
{
    const qsizetype start = line.textStart();
    if (wordEnd <= start) {
        breaks.setPosition(int(start));
        wordEnd = breaks.toNextBoundary();
        if (wordEnd < 0)
            wordEnd = layout.text().size();
    }
    if (wordEnd - start <= kLongWord) {
        line.setLineWidth(width);
        return wordEnd;
    }
    QTextOption option = layout.textOption();
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    line.setLineWidth(width);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    if (line.textStart() + line.textLength() >= wordEnd)
        line.setLineWidth(width);
    return wordEnd;
}

// The formats of the runs over `piece`, as ranges of `shown`, its characters as laid out. Runs
// that format alike share one format, and neighbouring objects one range: a long text of
// pictures builds few of either.
QList<QTextLayout::FormatRange> formatRanges(const AttributedString &text, TextRange piece, const QString &shown,
                                             const QFont &baseFont, const TextLayout::Options &options)
{
    const QList<AttributedString::Run> &runs = text.runs();
    QList<QTextLayout::FormatRange> formats;
    const TextAttributes *formatted = nullptr;
    QTextCharFormat format;
    QFont font;
    QTextCharFormat object;
    QChar objectCharacter;
    const auto first = std::upper_bound(runs.cbegin(), runs.cend(), piece.location,
                                        [](qsizetype at, const AttributedString::Run &run) { return at < run.range.end(); });
    for (auto run = first; run != runs.cend() && run->range.location < piece.end(); ++run) {
        const TextAttributes &attributes = run->attributes;
        if (!formatted || !formatsAlike(*formatted, attributes)) {
            font = attributes.font ? scaledFont(*attributes.font, options.fontScale) : baseFont;
            format = QTextCharFormat();
            format.setFont(font);
            format.setForeground(attributes.foregroundColor.value_or(options.color));
            format.setFontUnderline(attributes.underline.value_or(false));
            format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            format.setFontLetterSpacing(attributes.kerning.value_or(0));
            object = QTextCharFormat();
        }
        formatted = &attributes;
        const TextRange shared = intersection(run->range, piece);
        const qsizetype from = shared.location - piece.location;
        if (!attributes.inlineObject) {
            formats.append({int(from), int(shared.length), format});
            continue;
        }
        // Each object keeps its width: its character's own advance is made up to it.
        for (qsizetype at = from; at < from + shared.length; ++at) {
            if (!object.isValid() || shown.at(at) != objectCharacter) {
                objectCharacter = shown.at(at);
                object = format;
                object.setForeground(Qt::transparent);
                object.setFontLetterSpacing(attributes.inlineObject->width
                                            - QFontMetricsF(font).horizontalAdvance(objectCharacter));
            }
            addObjectFormat(formats, at, object);
        }
    }
    return formats;
}

// Qt works over the whole of the text it is given, whatever few lines are asked of it: a long
// text is given to it in pieces, each starting where a line starts.
constexpr qsizetype kPieceLength = 8192;
// Characters beyond a line's end that may decide where it ends; a line nearer than that to its
// piece's end goes on to the next piece.
constexpr qsizetype kLookAhead = 2 * kLongWord;

// Where a piece ends near `at`: the text's end, or after a whole surrogate pair.
qsizetype pieceEndNear(const QString &text, qsizetype at)
{
    if (at >= text.size())
        return text.size();
    return text.at(at).isLowSurrogate() ? at + 1 : at;
}

std::atomic<quint64> s_linesLaidOut{0};
std::atomic<quint64> s_charactersLaidOut{0};
std::atomic<quint64> s_runsCollected{0};

}  // namespace

quint64 TextLayout::linesLaidOut() { return s_linesLaidOut.load(std::memory_order_relaxed); }

quint64 TextLayout::charactersLaidOut() { return s_charactersLaidOut.load(std::memory_order_relaxed); }

quint64 TextLayout::runsCollected() { return s_runsCollected.load(std::memory_order_relaxed); }

TextLayout::TextLayout(const AttributedString &text, const Options &options) : m_text(text), m_options(options)
{
    FontConfigWarmUp::wait();
    layOut(options);
}

TextLayout::~TextLayout() = default;
TextLayout::TextLayout(TextLayout &&) noexcept = default;
TextLayout &TextLayout::operator=(TextLayout &&) noexcept = default;

void TextLayout::layOut(const Options &options)
{
    const QFont baseFont = scaledFont(options.font, options.fontScale);
    m_lineSpacing = m_text.attributesAt(0).lineSpacing.value_or(options.lineSpacing);
    const QString &text = m_text.string();

    QTextOption textOption;
    textOption.setWrapMode(wrapMode(options.wrap));
    const bool bounded = options.width < kUnlimited;
    textOption.setAlignment(bounded ? options.alignment : Qt::AlignLeft);
    // Found once here: left open, every cursor query would look for it over the whole text.
    if (!text.isEmpty())
        textOption.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);

    // Words wrap; a line inside a word too long for any line is cut anywhere.
    const bool breaksLongWords = bounded && options.wrap == Wrap::Words;
    const QFontMetricsF baseMetrics(baseFont);
    const QList<AttributedString::Run> &runs = m_text.runs();
    qsizetype firstRun = 0;
    qreal top = 0;
    qsizetype pieceFrom = qBound<qsizetype>(0, options.startAt, text.size());
    const qsizetype lengthEnd = options.maximumLength > 0 ? pieceFrom + options.maximumLength : text.size();
    qsizetype pieceLength = options.maximumLength > 0 ? qMin(kPieceLength, options.maximumLength + 2 * kLookAhead)
                                                      : kPieceLength;
    for (bool done = false; !done;) {
        const qsizetype pieceEnd = pieceEndNear(text, pieceFrom + pieceLength);
        const bool lastPiece = pieceEnd == text.size();
        const TextRange piece{pieceFrom, pieceEnd - pieceFrom};
        const QString shown = layoutString(text, piece);
        auto layout = std::make_unique<QTextLayout>(shown, baseFont);
        // Kept after the layout ends: cursor queries and drawing would shape the piece again.
        layout->setCacheEnabled(true);
        layout->setTextOption(textOption);
        layout->setFormats(formatRanges(m_text, piece, shown, baseFont, options));
        s_charactersLaidOut.fetch_add(quint64(pieceEnd - pieceFrom), std::memory_order_relaxed);
        QTextBoundaryFinder breaks = breaksLongWords ? QTextBoundaryFinder(QTextBoundaryFinder::Line, layout->text())
                                                     : QTextBoundaryFinder();
        qsizetype wordEnd = 0;
        const qsizetype firstLine = m_lines.size();
        qsizetype nextFrom = pieceFrom;
        layout->beginLayout();
        for (;;) {
            // At the text's end Qt decides whether an empty line follows.
            if ((options.maximumLines > 0 && m_lines.size() == options.maximumLines)
                || (!m_lines.isEmpty() && m_lines.last().range.end() >= lengthEnd
                    && m_lines.last().range.end() < text.size())) {
                m_truncated = m_lines.last().range.end() < text.size();
                done = true;
                break;
            }
            QTextLine line = layout->createLine();
            if (!line.isValid()) {
                done = true;
                break;
            }
            if (breaksLongWords)
                wordEnd = layOutBreakingLongWords(*layout, line, options.width, breaks, wordEnd);
            else
                line.setLineWidth(bounded ? options.width : kWidestLine);
            const TextRange range{pieceFrom + line.textStart(), line.textLength()};
            // Too near the piece's end to be sure where it ends: the next piece starts with it.
            if (!lastPiece && range.end() + kLookAhead > pieceEnd) {
                nextFrom = range.location;
                break;
            }
            s_linesLaidOut.fetch_add(1, std::memory_order_relaxed);
            while (firstRun < runs.size() && runs.at(firstRun).range.end() <= range.location)
                ++firstRun;

            qreal pitch = options.linePitch;
            qreal descent = baseMetrics.descent();
            if (pitch <= 0) {
                qreal height = baseMetrics.height();
                bool first = true;
                for (qsizetype at = firstRun; at < runs.size() && runs.at(at).range.location < range.end(); ++at) {
                    const std::optional<QFont> &font = runs.at(at).attributes->font;
                    const QFontMetricsF metrics(font ? scaledFont(*font, options.fontScale) : baseFont);
                    height = first ? metrics.height() : qMax(height, metrics.height());
                    descent = first ? metrics.descent() : qMax(descent, metrics.descent());
                    first = false;
                }
                pitch = height + m_lineSpacing;
            }
            if (!m_lines.isEmpty() && top + pitch - m_lineSpacing > options.maximumHeight + 0.5) {
                m_truncated = true;
                done = true;
                break;
            }
            const qreal baseline = top + pitch - descent;
            line.setPosition(QPointF(0, baseline - line.ascent()));
            const qreal x = line.cursorToX(line.textStart());
            m_lines.append({range, QRectF(x, top, line.naturalTextWidth(), pitch), baseline});
            top += pitch;
        }
        layout->endLayout();
        if (m_lines.size() > firstLine)
            m_pieces.push_back({std::move(layout), pieceFrom, firstLine});
        // A line too long for its piece gets a piece twice as long.
        pieceLength = nextFrom == pieceFrom ? pieceLength * 2 : kPieceLength;
        pieceFrom = nextFrom;
    }
}

const QList<TextLayout::Run> &TextLayout::runs() const
{
    if (!m_runsCollected)
        collectRuns();
    return m_runs;
}

void TextLayout::collectRuns() const
{
    m_runsCollected = true;
    const QString &string = m_text.string();
    const QList<AttributedString::Run> &runs = m_text.runs();
    m_runs.reserve(runs.size() + m_lines.size());
    qsizetype firstRun = 0;
    for (qsizetype index = 0; index < m_lines.size(); ++index) {
        const Line &line = m_lines.at(index);
        TextRange shownRange = line.range;
        while (shownRange.length > 0 && breaksLine(string, shownRange.end() - 1))
            --shownRange.length;
        while (firstRun < runs.size() && runs.at(firstRun).range.end() <= line.range.location)
            ++firstRun;
        const Piece &piece = pieceOf(index);
        const QTextLine textLine = piece.line(index);
        // Where the run before ended, which is where the next one starts.
        qsizetype endedAt = -1;
        qreal endedX = 0;
        for (qsizetype at = firstRun; at < runs.size() && runs.at(at).range.location < shownRange.end(); ++at) {
            const TextRange shared = intersection(runs.at(at).range, shownRange);
            if (shared.length == 0)
                continue;
            const qreal from = shared.location == endedAt ? endedX : textLine.cursorToX(piece.at(shared.location));
            const qreal to = textLine.cursorToX(piece.at(shared.end()));
            endedAt = shared.end();
            endedX = to;
            m_runs.append({shared, index,
                           QRectF(qMin(from, to), line.band.top(), std::abs(to - from), line.band.height()),
                           line.baseline, &*runs.at(at).attributes});
        }
    }
    s_runsCollected.fetch_add(quint64(m_runs.size()), std::memory_order_relaxed);
}

const TextLayout::Piece &TextLayout::pieceOf(qsizetype line) const
{
    const auto after = std::upper_bound(m_pieces.begin(), m_pieces.end(), line,
                                        [](qsizetype at, const Piece &piece) { return at < piece.firstLine; });
    return *std::prev(after);
}

QTextLine TextLayout::Piece::line(qsizetype index) const { return layout->lineAt(int(index - firstLine)); }

qreal TextLayout::height() const
{
    return m_lines.isEmpty() ? 0 : m_lines.last().band.bottom();
}

qreal TextLayout::usedWidth() const
{
    qreal widest = 0;
    for (const Line &line : m_lines)
        widest = qMax(widest, line.band.width());
    return widest;
}

qreal TextLayout::xOf(qsizetype index) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const TextRange range = m_lines.at(i).range;
        const bool last = i + 1 == m_lines.size();
        if (index >= range.location && (index < range.end() || (last && index == range.end())))
        {
            const Piece &piece = pieceOf(i);
            return piece.line(i).cursorToX(piece.at(index));
        }
    }
    return 0;
}

QList<QRectF> TextLayout::rectsOf(TextRange range) const
{
    QList<QRectF> rects;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines.at(i);
        const TextRange shared = intersection(range, line.range);
        if (shared.length == 0)
            continue;
        const Piece &piece = pieceOf(i);
        const QTextLine textLine = piece.line(i);
        const qreal from = textLine.cursorToX(piece.at(shared.location));
        const qreal to = textLine.cursorToX(piece.at(shared.end()));
        rects.append(QRectF(qMin(from, to), line.band.top(), std::abs(to - from), line.band.height()));
    }
    return rects;
}

const TextLayout::Run *TextLayout::runAt(const QPointF &point) const
{
    for (const Run &run : runs()) {
        if (run.rect.contains(point))
            return &run;
    }
    return nullptr;
}

void TextLayout::draw(QPainter &painter, const QPointF &origin, qsizetype lineCount) const
{
    const qsizetype shownLines = lineCount < 0 ? m_lines.size() : qMin(lineCount, m_lines.size());
    painter.save();
    for (qsizetype i = 0; i < shownLines; ++i)
        pieceOf(i).line(i).draw(&painter, origin);
    for (const Run &run : runs()) {
        if (run.line >= shownLines || !run.attributes->inlineObject || run.attributes->inlineObject->image.isNull())
            continue;
        const InlineObject &object = *run.attributes->inlineObject;
        const qreal each = run.rect.width() / qMax<qsizetype>(1, run.range.length);
        for (qsizetype k = 0; k < run.range.length; ++k) {
            const QRectF place(origin.x() + run.rect.x() + k * each, origin.y() + run.baseline - object.ascent,
                               object.width, object.ascent + object.descent);
            painter.drawImage(place, object.image);
        }
    }
    painter.restore();
}
