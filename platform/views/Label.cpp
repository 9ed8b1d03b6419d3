/*
 * Lays attributed text out to fit the bounds and draws it. The work meets in shown(), which picks
 * a font scale, takes the caller's layout or has shownLayout build one, and keeps the result for
 * draw and actualScaleFactor. sizeThatFits has a cache of its own, by width and at full scale.
 * Setters of values that the layout reads drop both caches; those that can alter the fitting size
 * go through changed(), which also calls updateGeometry.
 */
#include "platform/views/Label.h"

#include "platform/views/Font.h"
#include "platform/views/TextFitting.h"
#include "platform/views/TextLayout.h"

#include <QEvent>
#include <QPainter>

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

bool truncatesText(Label::LineBreak mode)
{
    return mode == Label::LineBreak::TruncateHead || mode == Label::LineBreak::TruncateTail
        || mode == Label::LineBreak::TruncateMiddle;
}

Qt::TextElideMode labelElideMode(Label::LineBreak mode)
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

// The line breaks of `text` as spaces, for a cut-short last line.
AttributedString onOneLine(const AttributedString &text)
{
    AttributedString line;
    for (const AttributedString::Run &run : text.runs()) {
        QString part = text.string().mid(run.range.location, run.range.length);
        // Replaces one character by one, so the part keeps the length of its run and the
        // attributes still cover it.
        for (QChar &c : part) {
            if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                c = u' ';
        }
        line.append(part, run.attributes);
    }
    return line;
}

}  // namespace

Label::Label(const QRectF &frame, QWidget *parent) : View(frame, parent)
{
    setFont(Font::system(17));
    setUserInteractionEnabled(false);
}

Label::~Label() = default;

void Label::setText(const QString &text) { setAttributedText(AttributedString(text)); }

void Label::setAttributedText(const AttributedString &text)
{
    if (text == m_attributedText)
        return;
    // The caller's layout belongs to the old text, so it goes before the new text is stored.
    m_laidOut.reset();
    m_attributedText = text;
    changed();
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    emit textChanged();
}

void Label::setAttributedText(const AttributedString &text, std::shared_ptr<const TextLayout> laidOut)
{
    // Must run first, since a new text clears m_laidOut. An equal text returns early there and
    // leaves the caches standing, which is why forgetLayouts is called again below.
    setAttributedText(text);
    if (laidOut && laidOut->text() == text) {
        m_laidOut = std::move(laidOut);
        forgetLayouts();
    }
}

void Label::setTextColor(const QColor &color)
{
    m_textColor = color;
    forgetLayouts();
    update();
}

void Label::setTextAlignment(Qt::Alignment alignment)
{
    // Drops vertical flags: Qt::AlignCenter is stored as Qt::AlignHCenter.
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    forgetLayouts();
    update();
}

void Label::setNumberOfLines(int lines)
{
    // A negative count becomes 0, no limit.
    m_numberOfLines = qMax(0, lines);
    changed();
}

void Label::setLineBreakMode(LineBreak mode)
{
    m_lineBreak = mode;
    changed();
}

void Label::setLineSpacing(qreal spacing)
{
    m_lineSpacing = spacing;
    changed();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    m_adjustsFontSize = adjusts;
    forgetLayouts();
    update();
}

void Label::setMinimumScaleFactor(qreal factor)
{
    m_minimumScaleFactor = factor;
    forgetLayouts();
    update();
}

void Label::setSlantAngle(qreal degrees)
{
    m_slantAngle = degrees;
    update();
}

void Label::forgetLayouts()
{
    m_shown.reset();
    m_fitted.reset();
}

void Label::changed()
{
    forgetLayouts();
    updateGeometry();
    update();
}

void Label::changeEvent(QEvent *event)
{
    // layoutOptions reads font(), so layouts made with the old font are stale once Qt reports a
    // change.
    if (event->type() == QEvent::FontChange)
        changed();
    View::changeEvent(event);
}

TextLayout::Options Label::layoutOptions(qreal width, qreal scale) const
{
    TextLayout::Options options;
    options.font = font();
    options.color = m_textColor;
    options.width = width;
    options.alignment = m_alignment;
    options.lineSpacing = m_lineSpacing;
    options.maximumLines = m_numberOfLines;
    options.fontScale = scale;
    // CharWrap holds even for a single line. A single line that clips or truncates is not wrapped
    // at all, so its full width can be measured and found too wide; with WordWrap it still breaks
    // between words.
    if (m_lineBreak == LineBreak::CharWrap)
        options.wrap = TextLayout::Wrap::Characters;
    else if (m_numberOfLines == 1 && m_lineBreak != LineBreak::WordWrap)
        options.wrap = TextLayout::Wrap::None;
    else
        options.wrap = TextLayout::Wrap::Words;
    return options;
}

TextLayout Label::shownLayout(qreal width, qreal maxHeight, qreal scale) const
{
    // Works in two passes. The first finds which lines fit and is returned if nothing is cut;
    // otherwise the second lays out the same number of lines, the last one elided if the mode
    // truncates.
    TextLayout::Options options = layoutOptions(width, scale);
    options.maximumHeight = maxHeight;
    TextLayout fitting(m_attributedText, options);
    if (!fitting.isTruncated() && fitting.usedWidth() <= width + 0.5)
        return fitting;

    const QList<TextLayout::Line> &lines = fitting.lines();
    AttributedString text = m_attributedText;
    if (truncatesText(m_lineBreak) && !lines.isEmpty()) {
        // The range runs from the start of the last fitting line to the end of the whole text, so
        // the elision sees what was cut off too. With 40 characters and a last line starting at
        // 25, characters 25 to 39 are replaced. Their line breaks become spaces first, as a break
        // would end the line early.
        const qsizetype lastStart = lines.last().range.location;
        const TextRange rest{lastStart, text.length() - lastStart};
        text.replaceCharacters(rest, TextFitting::elided(onOneLine(text.attributedSubstring(rest)), width,
                                                         labelElideMode(m_lineBreak), layoutOptions(width, scale)));
    }
    // The first pass has settled the line count, so the height limit is lifted and cannot cost
    // another line.
    options.maximumLines = int(lines.size());
    options.maximumHeight = TextLayout::kUnlimited;
    // An unwrapped line would run past the width; with words wrapped and the count fixed, only
    // what fits on the line stays.
    if (options.wrap == TextLayout::Wrap::None)
        options.wrap = TextLayout::Wrap::Words;
    return TextLayout(text, options);
}

bool Label::fits(const QSizeF &area, qreal scale) const
{
    // A single line is judged by its natural width alone, without wrapping; its height is not
    // looked at.
    if (m_numberOfLines == 1) {
        TextLayout::Options options = layoutOptions(TextLayout::kUnlimited, scale);
        options.wrap = TextLayout::Wrap::None;
        return TextLayout(m_attributedText, options).usedWidth() <= area.width();
    }
    TextLayout::Options options = layoutOptions(area.width(), scale);
    options.maximumHeight = area.height();
    const TextLayout fitting(m_attributedText, options);
    return !fitting.isTruncated() && fitting.height() - fitting.lineSpacing() <= area.height() + 0.5;
}

// Lines broken at another width may break elsewhere at the label's (a glyph's overhang counts
// where it would end a line): only a layout of one line, or of the label's width, is the same.
// Characters with fonts of their own take none from the label.
bool Label::showsLaidOut(const QSizeF &area) const
{
    // A label that shrinks its text may need another scale than the one the caller's layout was
    // made at.
    if (!m_laidOut || m_adjustsFontSize)
        return false;
    const TextLayout &laidOut = *m_laidOut;
    TextLayout::Options own = layoutOptions(area.width(), 1);
    TextLayout::Options made = laidOut.options();
    // For an area 200 wide, a one-line layout made at 300 can serve if its text is at most 200.5
    // wide; one of two lines must have been made at exactly 200.
    if (made.alignment != Qt::AlignLeft || made.maximumLines != 0 || made.width < area.width()
        || (laidOut.lines().size() != 1 && made.width != area.width()))
        return false;
    const auto &runs = m_attributedText.runs();
    if (std::all_of(runs.begin(), runs.end(), [](const AttributedString::Run &run) { return run.attributes->font.has_value(); }))
        made.font = own.font;
    // Width and maximum height are levelled, as the checks here cover them; the other options must
    // match the label's own.
    made.width = own.width;
    made.maximumHeight = own.maximumHeight;
    return made == own && !laidOut.isTruncated() && laidOut.usedWidth() <= area.width() + 0.5
        && laidOut.height() - laidOut.lineSpacing() <= area.height() + 0.5;
}

qreal Label::actualScaleFactor() const
{
    return shown().scale;
}

const Label::Shown &Label::shown() const
{
    const QSizeF area = bounds().size();
    // A resize does not clear the cache; comparing the area catches it.
    if (m_shown && m_shown->area == area)
        return *m_shown;
    qreal scale = 1;
    if (m_adjustsFontSize && m_attributedText.length() > 0)
        scale = TextFitting::shrinkScale(m_minimumScaleFactor, [&](qreal at) { return fits(area, at); });
    // The caller's layout is only taken at full size, hence the scale of 1.
    if (showsLaidOut(area))
        m_shown.emplace(Shown{area, 1, m_laidOut});
    else
        m_shown.emplace(Shown{area, scale, std::make_shared<const TextLayout>(shownLayout(area.width(), area.height(), scale))});
    return *m_shown;
}

QSizeF Label::sizeThatFits(const QSizeF &size) const
{
    if (m_attributedText.length() == 0)
        return {0, 0};
    // A width of 0 or less means no limit. The height offered plays no part in the result.
    const qreal width = size.width() > 0 ? size.width() : TextLayout::kUnlimited;
    if (!m_fitted || m_fitted->width != width) {
        const TextLayout whole(m_attributedText, layoutOptions(width, 1));
        const qreal height = whole.height() - whole.lineSpacing();
        // Rounded up so that the text is not cut by a fraction: 80.2 by 20.5 gives 81 by 21.
        m_fitted.emplace(Fitted{width, QSizeF(std::ceil(qMin(whole.usedWidth(), width)), std::ceil(height))});
    }
    return m_fitted->size;
}

void Label::draw(QPainter &painter)
{
    if (m_attributedText.length() == 0)
        return;
    const QRectF area = bounds();
    // Refers to the layout that m_shown holds, so nothing may drop the caches before the last use
    // below.
    const TextLayout &shown = *this->shown().layout;
    const qreal textHeight = shown.height() - shown.lineSpacing();
    painter.save();
    painter.setClipRect(area);
    // The layout's height includes one line spacing above the text, which is shifted out. In an
    // area 40 high, a layout of 24 with a spacing of 4 has 20 of text; the origin is 10 - 4 = 6
    // and the text fills 10 to 30.
    const QPointF origin(0, (area.height() - textHeight) / 2 - shown.lineSpacing());
    if (m_slantAngle != 0 && !shown.lines().isEmpty()) {
        // Points above the baseline move right in proportion to their height over it.
        const qreal baseline = origin.y() + shown.lines().first().baseline;
        // Moves the baseline to 0 for the shear and back, so points on it stay put. At 10 degrees
        // the tangent is about 0.176, and a point 10 above the baseline moves 1.76 to the right.
        painter.translate(0, baseline);
        painter.shear(-std::tan(qDegreesToRadians(m_slantAngle)), 0);
        painter.translate(0, -baseline);
    }
    shown.draw(painter, origin);
    painter.restore();
}
