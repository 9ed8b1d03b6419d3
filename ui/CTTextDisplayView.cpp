/*
 * Shows a marked-up text with its pictures and touchable keys. setText and setStyleModel store
 * their input and drop what was derived from the old one; shownText rebuilds the attributed string
 * on demand. Painting and measuring go through linesTo, which lays out only as far down as asked
 * and has collectPlaces record the pictures and key rectangles of the new stretches. Touches look
 * up those rectangles, so a key can be hit only once the layout has reached it.
 */
#include "ui/CTTextDisplayView.h"

#include "platform/core/Dispatch.h"
#include "platform/views/Images.h"
#include "platform/views/TextLayout.h"
#include "platform/views/TextStretches.h"
#include "ui/CTTextRun.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr int kAutoHeightPauseMs = 10;

qreal fontLineHeight(const CTTextStyleModel &style) { return QFontMetricsF(style.font).height(); }

// Layout, key bands and height sums share this pitch, so a change here moves them together. A font
// height of 18 with a line space of 5 gives 23.
qreal linePitch(const CTTextStyleModel &style) { return fontLineHeight(style) + style.lineSpace; }

// In single precision, to the nearest whole number, halves away from zero.
double wholeHeight(double height) { return std::round(static_cast<float>(height)); }

// The text as shown: the style's base attributes, then the markup.
AttributedString displayString(const QString &text, const std::shared_ptr<CTTextStyleModel> &style)
{
    AttributedString shown = CTTextDisplayView::createAttributedStringWithText(text, *style);
    CTTextRun markup;
    markup.setStyleModel(style);
    markup.runsWithAttString(shown);
    return shown;
}

TextLayout::Options displayOptions(const CTTextStyleModel &style, qreal width)
{
    TextLayout::Options options;
    options.font = style.font;
    options.color = style.textColor;
    options.width = width;
    options.wrap = TextLayout::Wrap::Characters;
    options.linePitch = linePitch(style);
    return options;
}

// The height of `rows` lines, each one pitch, plus one line space.
double rowsHeight(const CTTextStyleModel &style, qsizetype rows)
{
    // Three rows at a pitch of 23 with a line space of 5 give 3 * 23 + 5 = 74.
    return wholeHeight(rows * linePitch(style) + style.lineSpace);
}

// The lines shown: numberOfLines of them, or every one when it is negative or the view fits its height.
qsizetype shownLineLimit(const CTTextStyleModel &style)
{
    // Zero is not negative, so without automatic height it is a limit of no lines.
    return style.numberOfLines < 0 || style.isAutoHeight() ? std::numeric_limits<qsizetype>::max()
                                                            : style.numberOfLines;
}

bool isTagIconKey(const QString &key)
{
    return key.startsWith(QLatin1String("F:hyperlink")) || key.startsWith(QLatin1String("F:video"))
        || key.startsWith(QLatin1String("F:photo"));
}

// Judged by a key's first character. Keys starting with F are pictures and are not touchable
// themselves.
bool isTouchableKind(QChar kind) { return QStringLiteral("@EHPTU#$").contains(kind); }

// The picture of an emoji or icon place: its key up to the first "(",
// less the "F:" that marks the kind.
QImage placePicture(const QString &key) { return Images::named(key.section(u'(', 0, 0).mid(2)); }

// Splits a recorded key for the delegate: the kind is its first character, with H reported as U,
// and the value is the rest up to the first "{". "Habc{1" gives key "U" and value "abc". The key
// must not be empty.
QMap<QString, QString> tappedKey(const QString &key)
{
    const QChar kind = key.at(0) == u'H' ? u'U' : key.at(0);
    return {{QStringLiteral("key"), QString(kind)}, {QStringLiteral("value"), key.mid(1).section(u'{', 0, 0)}};
}

// The place is in the view's coordinates, ready for drawing.
struct Picture {
    QRectF place;
    QImage image;
};

}  // namespace

// pictures runs parallel to the stretches of laidOut, and its size tells how many of them
// collectPlaces has handled. iconRect outlives a stretch, so an icon ending one can still join a
// key that starts the next.
struct CTTextDisplayView::Lines {
    TextStretches laidOut;
    // The emoji and tag icons of each stretch laid out.
    std::vector<std::vector<Picture>> pictures;
    QRectF iconRect;  // the last tag icon placed, in its line's key band
};

CTTextDisplayView::CTTextDisplayView(const QRectF &frame, QWidget *parent) : View(frame, parent)
{
    // A default style from the start, together with setStyleModel ignoring null, lets the other
    // methods dereference m_styleModel.
    setStyleModel(std::make_shared<CTTextStyleModel>());
}

CTTextDisplayView::~CTTextDisplayView() = default;

void CTTextDisplayView::setText(const QString &text)
{
    m_text = text;
    forgetLines();
    redraw();
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void CTTextDisplayView::setStyleModel(std::shared_ptr<CTTextStyleModel> styleModel)
{
    // A null style leaves the current one in place.
    if (!styleModel)
        return;
    m_styleModel = std::move(styleModel);
    forgetLines();
    // Both flags must be set for draw() to fit the height; a touch clears the second, and a new
    // style sets it again.
    m_autoHeight = m_styleModel->isAutoHeight();
    m_needCalcHeight = m_styleModel->isAutoHeight();
}

AttributedString CTTextDisplayView::createAttributedStringWithText(const QString &text,
                                                                   const CTTextStyleModel &styleModel)
{
    return AttributedString(text, {.font = styleModel.font,
                                   .foregroundColor = styleModel.textColor,
                                   .kerning = static_cast<float>(styleModel.fontSpace),
                                   .lineSpacing = styleModel.lineSpace});
}

QString CTTextDisplayView::accessibilityLabel() const
{
    return m_styleModel ? shownText().string().trimmed() : m_text;
}

double CTTextDisplayView::getRowHeightWithText(const QString &text, const QSizeF &rectSize,
                                               const std::shared_ptr<CTTextStyleModel> &styleModel)
{
    if (text.isEmpty() || !styleModel)
        return 0;
    const CTTextStyleModel &style = *styleModel;
    // A fixed line count decides the height alone, whatever the text's length, so nothing is laid
    // out.
    if (style.numberOfLines >= 0)
        return rowsHeight(style, style.numberOfLines);
    TextStretches lines(displayString(text, styleModel), displayOptions(style, rectSize.width()));
    lines.layOutTo(rectSize.height());
    return rowsHeight(style, lines.linesWithin(rectSize.height()));
}

// Works like getRowHeightWithText but on the view's own lines, so the layout is reused for
// painting. The view needs its final width first, since a new width discards the lines.
double CTTextDisplayView::rowHeightWithin(qreal maximumHeight)
{
    if (m_text.isEmpty())
        return 0;
    const CTTextStyleModel &style = *m_styleModel;
    if (style.numberOfLines >= 0)
        return rowsHeight(style, style.numberOfLines);
    return rowsHeight(style, linesTo(maximumHeight).laidOut.linesWithin(maximumHeight));
}

// False until something has laid the text out. rowHeightWithin does that only for a non-empty text
// with a negative numberOfLines.
bool CTTextDisplayView::isLaidOutWhole() const { return m_lines && m_lines->laidOut.isWhole(); }

const AttributedString &CTTextDisplayView::shownText() const
{
    if (!m_shownText)
        m_shownText = displayString(m_text, m_styleModel);
    return *m_shownText;
}

void CTTextDisplayView::forgetLines()
{
    // All three derive from the text and style, so they are dropped together.
    m_shownText.reset();
    m_lines.reset();
    m_keyAttributeDict.clear();
}

CTTextDisplayView::Lines &CTTextDisplayView::linesTo(qreal y)
{
    const qreal width = bounds().width();
    // Wrapping depends on the width, so a new width starts over. The key rectangles go too, as
    // collecting them again on top of the old ones would widen them twice.
    if (!m_lines || m_lines->laidOut.options().width != width) {
        m_lines.reset(new Lines{TextStretches(shownText(), displayOptions(*m_styleModel, width)), {}, {}});
        m_keyAttributeDict.clear();
    }
    m_lines->laidOut.layOutTo(y);
    // Must follow the layout step: draw() indexes pictures by stretch and needs an entry for each
    // one.
    collectPlaces(*m_lines);
    return *m_lines;
}

void CTTextDisplayView::collectPlaces(Lines &lines)
{
    const CTTextStyleModel &style = *m_styleModel;
    const qreal pitch = linePitch(style);
    const qreal adjust = style.highlightBackgroundAdjustHeight;
    const qsizetype lineLimit = shownLineLimit(style);
    const std::vector<TextStretches::Stretch> &stretches = lines.laidOut.stretches();
    while (lines.pictures.size() < stretches.size()) {
        // Picked before the entry is added, because the size of pictures is the index of the next
        // stretch. The entry is added even if no picture follows, which keeps the indexes matched
        // and ends the loop.
        const TextStretches::Stretch &stretch = stretches.at(lines.pictures.size());
        std::vector<Picture> &pictures = lines.pictures.emplace_back();
        for (const TextLayout::Run &run : stretch.layout.runs()) {
            // run.line counts within its stretch. Runs past the line limit are skipped, so lines
            // that are not drawn cannot be touched.
            if (stretch.firstLine + run.line >= lineLimit || !run.attributes->key)
                continue;
            const QString &key = *run.attributes->key;
            const qreal x = run.rect.x();
            const qreal baseline = stretch.top + run.baseline;
            // With a font height of 18, a pitch of 23, no adjustment or offset and a baseline of
            // 100, the band ends at 104.5 and starts at 81.5.
            const qreal keyBottom = baseline + (fontLineHeight(style) + adjust) / 4 + style.highlightBackgroundOffset;
            const QRectF keyRect(x, keyBottom - (pitch + adjust), run.rect.width(), pitch + adjust);
            if (key.startsWith(u'F')) {
                const QImage picture = placePicture(key);
                if (picture.isNull())
                    continue;
                if (isTagIconKey(key)) {
                    const QSizeF size = style.tagImgSize;
                    // Centres the icon within the pitch: 15 high in a pitch of 23 with no
                    // faceOffset, it ends 4 above the baseline.
                    const qreal bottom = baseline + style.faceOffset - (pitch - size.height()) / 2;
                    pictures.push_back({QRectF(QPointF(x, bottom - size.height()), size), picture});
                    // Takes the key band's top and height rather than the icon's, so it lines up
                    // with the key rectangles of that line.
                    lines.iconRect = QRectF(x, keyRect.y(), size.width(), keyRect.height());
                } else {
                    const QSizeF size = style.faceSize;
                    pictures.push_back({QRectF(QPointF(x, baseline + style.faceOffset - size.height()), size), picture});
                }
            } else if (isTouchableKind(key.at(0))) {
                addKeyRect(key, keyRect, lines.iconRect);
            }
        }
    }
}

void CTTextDisplayView::redraw()
{
    // Marks a repaint the view asked for itself; draw() considers fitting the height only then,
    // not when an area is merely exposed.
    m_redrawAsked = true;
    update();
}

void CTTextDisplayView::sizeChanged()
{
    redraw();
}

void CTTextDisplayView::paintEvent(QPaintEvent *event)
{
    // Stored before the base handler runs, so that draw() knows which part to lay out and paint.
    m_painted = event->rect();
    View::paintEvent(event);
}

void CTTextDisplayView::draw(QPainter &painter)
{
    const bool asked = std::exchange(m_redrawAsked, false);
    if (m_text.isEmpty())
        return;
    const CTTextStyleModel &style = *m_styleModel;
    if (asked) {
        // This pass lays out the whole text, paints nothing and leaves the painting to the redraw
        // after the resize. Clearing m_autoHeight keeps that redraw from fitting again; it then
        // restores the flag below.
        if (m_autoHeight && m_needCalcHeight) {
            m_autoHeight = false;
            fitHeightToLines(linesTo(TextLayout::kUnlimited).laidOut.lineCount());
            return;
        }
        m_autoHeight = style.isAutoHeight();
    }
    const QRectF shown(m_painted);
    const Lines &lines = linesTo(shown.bottom());

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Highlights are filled first so that the text and pictures lie over them.
    for (const QRectF &rect : std::as_const(m_currentKeyRectArray)) {
        QPainterPath rounded;
        rounded.addRoundedRect(rect, style.highlightBackgroundRadius, style.highlightBackgroundRadius);
        painter.fillPath(rounded, style.highlightBackgroundColor);
    }
    lines.laidOut.draw(painter, QPointF(0, 0), shown, shownLineLimit(style));
    const std::vector<TextStretches::Stretch> &stretches = lines.laidOut.stretches();
    for (size_t at = 0; at < stretches.size(); ++at) {
        if (!TextStretches::meets(stretches.at(at), shown.top(), shown.bottom()))
            continue;
        for (const Picture &picture : lines.pictures.at(at))
            painter.drawImage(picture.place, picture.image);
    }
    painter.restore();
}

void CTTextDisplayView::addKeyRect(const QString &key, QRectF rect, const QRectF &iconRect)
{
    auto found = m_keyAttributeDict.find(key);
    if (found == m_keyAttributeDict.end()) {
        found = m_keyAttributeDict.insert(key, {});
        // A tag or anchor takes in its icon: the one that ended the line
        // before, or the one just left of its first run.
        if (key.at(0) == u'T' || key.at(0) == u'H') {
            // At the line's start the icon is on the line before and gets its own rectangle.
            // Otherwise the left edge moves out: a run at 40 with an icon 15 wide starts at 25.
            if (rect.x() == 0)
                found->append(iconRect);
            else
                rect.setLeft(rect.left() - m_styleModel->tagImgSize.width());
        }
    }
    for (QRectF &onLine : *found) {
        // Runs on one line share the same top, so a further run of the key widens the rectangle:
        // 20 wide plus 20 gives 40.
        if (onLine.y() == rect.y()) {
            onLine.setWidth(onLine.width() + rect.width());
            return;
        }
    }
    found->append(rect);
}

void CTTextDisplayView::fitHeightToLines(qsizetype lineCount)
{
    // Called from draw(), so the frame change is put off until after the painting. The sum is the
    // one in rowsHeight.
    dispatch::mainAfter(kAutoHeightPauseMs, this, [this, lineCount] {
        const CTTextStyleModel &style = *m_styleModel;
        QRectF fitted = frame();
        fitted.setHeight(wholeHeight(style.lineSpace + linePitch(style) * lineCount));
        setFrame(fitted);
        redraw();
    });
}

// Can return more than one key, since a positive height adjustment makes the bands of neighbouring
// lines overlap.
QList<QString> CTTextDisplayView::keysAt(const QPointF &point) const
{
    QList<QString> hit;
    for (auto entry = m_keyAttributeDict.cbegin(); entry != m_keyAttributeDict.cend(); ++entry) {
        const QList<QRectF> &rects = entry.value();
        if (std::any_of(rects.cbegin(), rects.cend(), [&](const QRectF &rect) { return rect.contains(point); }))
            hit.append(entry.key());
    }
    return hit;
}

void CTTextDisplayView::touchBegan(const Touch &touch)
{
    // Without this, the redraw for the highlight could turn into a height-fitting pass that paints
    // nothing.
    m_needCalcHeight = false;
    for (const QString &key : keysAt(touch.locationInView(this))) {
        m_currentKeyRectArray = m_keyAttributeDict.value(key);
        redraw();
    }
}

void CTTextDisplayView::touchMoved(const Touch &touch)
{
    m_needCalcHeight = false;
    for (const QString &key : keysAt(touch.locationInView(this))) {
        // Moving within the same key asks for no further redraw.
        if (key == m_currentKey)
            continue;
        m_currentKey = key;
        m_currentKeyRectArray = m_keyAttributeDict.value(key);
        redraw();
    }
}

void CTTextDisplayView::touchEnded(const Touch &touch)
{
    m_needCalcHeight = false;
    // The delegate may delete this view while handling the tap, so the members are reset only if
    // it still exists.
    const QPointer<CTTextDisplayView> alive(this);
    for (const QString &key : keysAt(touch.locationInView(this))) {
        if (delegate)
            delegate->ct_textDisplayView(this, tappedKey(key));
    }
    if (!alive)
        return;
    m_currentKey.reset();
    m_currentKeyRectArray.clear();
    redraw();
}

void CTTextDisplayView::touchCancelled(const Touch &)
{
    // Clears the highlight as touchEnded does, but reports no tap.
    m_needCalcHeight = false;
    m_currentKey.reset();
    m_currentKeyRectArray.clear();
    redraw();
}
