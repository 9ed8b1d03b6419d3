#include "platform/views/TextLayout.h"

#include "platform/views/FontConfigWarmUp.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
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

}  // namespace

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

    QList<QTextLayout::FormatRange> formats;
    for (const AttributedString::Run &run : m_text.runs()) {
        const TextAttributes &attributes = run.attributes;
        QTextCharFormat format;
        const QFont font = attributes.font ? scaledFont(*attributes.font, options.fontScale) : baseFont;
        format.setFont(font);
        format.setForeground(attributes.foregroundColor.value_or(options.color));
        format.setFontUnderline(attributes.underline.value_or(false));
        const qreal kerning = attributes.kerning.value_or(0);
        format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        format.setFontLetterSpacing(kerning);
        if (!attributes.inlineObject) {
            formats.append({int(run.range.location), int(run.range.length), format});
            continue;
        }
        // Each object keeps its width: its character's own advance is made up to it.
        format.setForeground(Qt::transparent);
        const QFontMetricsF metrics(font);
        for (qsizetype at = run.range.location; at < run.range.end(); ++at) {
            QTextCharFormat object = format;
            object.setFontLetterSpacing(attributes.inlineObject->width - metrics.horizontalAdvance(shown.at(at)));
            formats.append({int(at), 1, object});
        }
    }

    m_layout = std::make_unique<QTextLayout>(shown, baseFont);
    QTextOption textOption;
    textOption.setWrapMode(wrapMode(options.wrap));
    const bool bounded = options.width < kUnlimited;
    textOption.setAlignment(bounded ? options.alignment : Qt::AlignLeft);
    m_layout->setTextOption(textOption);
    m_layout->setFormats(formats);

    const QFontMetricsF baseMetrics(baseFont);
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
        line.setLineWidth(bounded ? options.width : kWidestLine);
        const TextRange range{line.textStart(), line.textLength()};

        qreal pitch = options.linePitch;
        qreal descent = baseMetrics.descent();
        if (pitch <= 0) {
            qreal height = baseMetrics.height();
            bool first = true;
            for (const AttributedString::Run &run : m_text.runs()) {
                if (intersection(run.range, range).length == 0)
                    continue;
                const QFontMetricsF metrics(run.attributes.font ? scaledFont(*run.attributes.font, options.fontScale)
                                                                : baseFont);
                height = first ? metrics.height() : qMax(height, metrics.height());
                descent = first ? metrics.descent() : qMax(descent, metrics.descent());
                first = false;
            }
            pitch = height + m_lineSpacing;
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
    for (qsizetype index = 0; index < m_lines.size(); ++index) {
        const Line &line = m_lines.at(index);
        TextRange shownRange = line.range;
        while (shownRange.length > 0 && isLineSeparator(shown.at(shownRange.end() - 1)))
            --shownRange.length;
        const QTextLine textLine = m_layout->lineAt(int(index));
        for (const AttributedString::Run &run : m_text.runs()) {
            const TextRange shared = intersection(run.range, shownRange);
            if (shared.length == 0)
                continue;
            const qreal from = textLine.cursorToX(int(shared.location));
            const qreal to = textLine.cursorToX(int(shared.end()));
            m_runs.append({shared, index,
                           QRectF(qMin(from, to), line.band.top(), std::abs(to - from), line.band.height()),
                           line.baseline, run.attributes});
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
