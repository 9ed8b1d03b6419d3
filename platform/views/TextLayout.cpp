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

// Line breaks become line separators, one character for one, so that
// ranges keep their places.
QString layoutString(const QString &text)
{
    QString shown = text;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown.at(i);
        if (c == u'\r' && i + 1 < shown.size() && shown.at(i + 1) == u'\n')
            shown[i] = QChar(0x200B);  // the "\n" after it breaks the line
        else if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator)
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

bool isLineSeparator(QChar c) { return c == QChar::LineSeparator; }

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

std::atomic<quint64> s_linesLaidOut{0};

}  // namespace

quint64 TextLayout::linesLaidOut() { return s_linesLaidOut.load(std::memory_order_relaxed); }

TextLayout::TextLayout(const AttributedString &text, const Options &options) : m_text(text)
{
    FontConfigWarmUp::wait();
    layOut(options);
    collectRuns();
}

TextLayout::~TextLayout() = default;
TextLayout::TextLayout(TextLayout &&) noexcept = default;
TextLayout &TextLayout::operator=(TextLayout &&) noexcept = default;

void TextLayout::layOut(const Options &options)
{
    const QFont baseFont = scaledFont(options.font, options.fontScale);
    const QString shown = layoutString(m_text.string());
    m_lineSpacing = m_text.attributesAt(0).lineSpacing.value_or(options.lineSpacing);

    // Runs that format alike share one format, and neighbouring objects one range: a long
    // text of pictures builds few of either.
    QList<QTextLayout::FormatRange> formats;
    formats.reserve(m_text.runs().size());
    const TextAttributes *formatted = nullptr;
    QTextCharFormat format;
    QFont font;
    QTextCharFormat object;
    QChar objectCharacter;
    for (const AttributedString::Run &run : m_text.runs()) {
        const TextAttributes &attributes = run.attributes;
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
        if (!attributes.inlineObject) {
            formats.append({int(run.range.location), int(run.range.length), format});
            continue;
        }
        // Each object keeps its width: its character's own advance is made up to it.
        for (qsizetype at = run.range.location; at < run.range.end(); ++at) {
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

    m_layout = std::make_unique<QTextLayout>(shown, baseFont);
    QTextOption textOption;
    textOption.setWrapMode(wrapMode(options.wrap));
    const bool bounded = options.width < kUnlimited;
    textOption.setAlignment(bounded ? options.alignment : Qt::AlignLeft);
    // Found once here: left open, every cursor query would look for it over the whole text.
    if (!shown.isEmpty())
        textOption.setTextDirection(shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    m_layout->setTextOption(textOption);
    m_layout->setFormats(formats);

    // Words wrap; a line inside a word too long for any line is cut anywhere.
    const bool breaksLongWords = bounded && options.wrap == Wrap::Words;
    QTextBoundaryFinder breaks = breaksLongWords ? QTextBoundaryFinder(QTextBoundaryFinder::Line, shown)
                                                 : QTextBoundaryFinder();
    qsizetype wordEnd = 0;
    const QFontMetricsF baseMetrics(baseFont);
    const QList<AttributedString::Run> &runs = m_text.runs();
    qsizetype firstRun = 0;
    qreal top = 0;
    m_layout->beginLayout();
    for (;;) {
        if (options.maximumLines > 0 && m_lines.size() == options.maximumLines) {
            m_truncated = m_lines.last().range.end() < shown.size();
            break;
        }
        QTextLine line = m_layout->createLine();
        if (!line.isValid())
            break;
        s_linesLaidOut.fetch_add(1, std::memory_order_relaxed);
        if (breaksLongWords)
            wordEnd = layOutBreakingLongWords(*m_layout, line, options.width, breaks, wordEnd);
        else
            line.setLineWidth(bounded ? options.width : kWidestLine);
        const TextRange range{line.textStart(), line.textLength()};
        while (firstRun < runs.size() && runs.at(firstRun).range.end() <= range.location)
            ++firstRun;

        qreal pitch = options.linePitch;
        qreal descent = baseMetrics.descent();
        if (pitch <= 0) {
            qreal height = baseMetrics.height();
            bool first = true;
            for (qsizetype at = firstRun; at < runs.size() && runs.at(at).range.location < range.end(); ++at) {
                const std::optional<QFont> &font = runs.at(at).attributes.font;
                const QFontMetricsF metrics(font ? scaledFont(*font, options.fontScale) : baseFont);
                height = first ? metrics.height() : qMax(height, metrics.height());
                descent = first ? metrics.descent() : qMax(descent, metrics.descent());
                first = false;
            }
            pitch = height + m_lineSpacing;
        }
        if (!m_lines.isEmpty() && top + pitch - m_lineSpacing > options.maximumHeight + 0.5) {
            m_truncated = true;
            break;
        }
        const qreal baseline = top + pitch - descent;
        line.setPosition(QPointF(0, baseline - line.ascent()));
        const qreal x = line.cursorToX(range.location);
        m_lines.append({range, QRectF(x, top, line.naturalTextWidth(), pitch), baseline});
        top += pitch;
    }
    m_layout->endLayout();
}

void TextLayout::collectRuns()
{
    const QString shown = m_layout->text();
    const QList<AttributedString::Run> &runs = m_text.runs();
    m_runs.reserve(runs.size() + m_lines.size());
    qsizetype firstRun = 0;
    for (qsizetype index = 0; index < m_lines.size(); ++index) {
        const Line &line = m_lines.at(index);
        TextRange shownRange = line.range;
        while (shownRange.length > 0 && isLineSeparator(shown.at(shownRange.end() - 1)))
            --shownRange.length;
        while (firstRun < runs.size() && runs.at(firstRun).range.end() <= line.range.location)
            ++firstRun;
        const QTextLine textLine = m_layout->lineAt(int(index));
        // Where the run before ended, which is where the next one starts.
        qsizetype endedAt = -1;
        qreal endedX = 0;
        for (qsizetype at = firstRun; at < runs.size() && runs.at(at).range.location < shownRange.end(); ++at) {
            const TextRange shared = intersection(runs.at(at).range, shownRange);
            if (shared.length == 0)
                continue;
            const qreal from = shared.location == endedAt ? endedX : textLine.cursorToX(int(shared.location));
            const qreal to = textLine.cursorToX(int(shared.end()));
            endedAt = shared.end();
            endedX = to;
            m_runs.append({shared, index,
                           QRectF(qMin(from, to), line.band.top(), std::abs(to - from), line.band.height()),
                           line.baseline, runs.at(at).attributes});
        }
    }
}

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
            return m_layout->lineAt(int(i)).cursorToX(int(index));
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
        const QTextLine textLine = m_layout->lineAt(int(i));
        const qreal from = textLine.cursorToX(int(shared.location));
        const qreal to = textLine.cursorToX(int(shared.end()));
        rects.append(QRectF(qMin(from, to), line.band.top(), std::abs(to - from), line.band.height()));
    }
    return rects;
}

const TextLayout::Run *TextLayout::runAt(const QPointF &point) const
{
    for (const Run &run : m_runs) {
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
        m_layout->lineAt(int(i)).draw(&painter, origin);
    for (const Run &run : m_runs) {
        if (run.line >= shownLines || !run.attributes.inlineObject || run.attributes.inlineObject->image.isNull())
            continue;
        const InlineObject &object = *run.attributes.inlineObject;
        const qreal each = run.rect.width() / qMax<qsizetype>(1, run.range.length);
        for (qsizetype k = 0; k < run.range.length; ++k) {
            const QRectF place(origin.x() + run.rect.x() + k * each, origin.y() + run.baseline - object.ascent,
                               object.width, object.ascent + object.descent);
            painter.drawImage(place, object.image);
        }
    }
    painter.restore();
}
