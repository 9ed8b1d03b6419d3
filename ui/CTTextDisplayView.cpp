#include "ui/CTTextDisplayView.h"

#include "platform/core/Dispatch.h"
#include "platform/views/Images.h"
#include "platform/views/TextLayout.h"
#include "ui/CTTextRun.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kAutoHeightPauseMs = 10;

qreal fontLineHeight(const CTTextStyleModel &style) { return QFontMetricsF(style.font).height(); }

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

TextLayout displayLayout(const AttributedString &shown, const CTTextStyleModel &style, qreal width)
{
    TextLayout::Options options;
    options.font = style.font;
    options.color = style.textColor;
    options.width = width;
    options.wrap = TextLayout::Wrap::Characters;
    options.linePitch = linePitch(style);
    return TextLayout(shown, options);
}

bool isTagIconKey(const QString &key)
{
    return key.startsWith(QLatin1String("F:hyperlink")) || key.startsWith(QLatin1String("F:video"))
        || key.startsWith(QLatin1String("F:photo"));
}

bool isTouchableKind(QChar kind) { return QStringLiteral("@EHPTU#$").contains(kind); }

// The picture of an emoji or icon place: its key up to the first "(",
// less the "F:" that marks the kind.
QImage placePicture(const QString &key) { return Images::named(key.section(u'(', 0, 0).mid(2)); }

QMap<QString, QString> tappedKey(const QString &key)
{
    const QChar kind = key.at(0) == u'H' ? u'U' : key.at(0);
    return {{QStringLiteral("key"), QString(kind)}, {QStringLiteral("value"), key.mid(1).section(u'{', 0, 0)}};
}

}  // namespace

CTTextDisplayView::CTTextDisplayView(const QRectF &frame, QWidget *parent) : View(frame, parent)
{
    setStyleModel(std::make_shared<CTTextStyleModel>());
}

void CTTextDisplayView::setText(const QString &text)
{
    m_text = text;
    redraw();
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void CTTextDisplayView::setStyleModel(std::shared_ptr<CTTextStyleModel> styleModel)
{
    if (!styleModel)
        return;
    m_styleModel = std::move(styleModel);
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
    return m_styleModel ? displayString(m_text, m_styleModel).string().trimmed() : m_text;
}

double CTTextDisplayView::getRowHeightWithText(const QString &text, const QSizeF &rectSize,
                                               const std::shared_ptr<CTTextStyleModel> &styleModel)
{
    if (text.isEmpty() || !styleModel)
        return 0;
    const CTTextStyleModel &style = *styleModel;
    const TextLayout layout = displayLayout(displayString(text, styleModel), style, rectSize.width());
    qsizetype lineCount = 0;
    while (lineCount < layout.lines().size() && layout.lines().at(lineCount).band.bottom() <= rectSize.height())
        ++lineCount;
    const qsizetype rows = style.numberOfLines >= 0 ? style.numberOfLines : lineCount;
    return wholeHeight(rows * linePitch(style) + style.lineSpace);
}

void CTTextDisplayView::redraw()
{
    m_redrawAsked = true;
    update();
}

void CTTextDisplayView::sizeChanged()
{
    redraw();
}

void CTTextDisplayView::draw(QPainter &painter)
{
    const bool asked = std::exchange(m_redrawAsked, false);
    if (m_text.isEmpty())
        return;
    m_keyAttributeDict.clear();
    const CTTextStyleModel &style = *m_styleModel;
    const TextLayout layout = displayLayout(displayString(m_text, m_styleModel), style, bounds().width());
    if (asked) {
        if (m_autoHeight && m_needCalcHeight) {
            m_autoHeight = false;
            fitHeightToLines(layout.lines().size());
            return;
        }
        m_autoHeight = style.isAutoHeight();
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const QRectF &rect : std::as_const(m_currentKeyRectArray)) {
        QPainterPath rounded;
        rounded.addRoundedRect(rect, style.highlightBackgroundRadius, style.highlightBackgroundRadius);
        painter.fillPath(rounded, style.highlightBackgroundColor);
    }

    const qsizetype allLines = layout.lines().size();
    const qsizetype shownLines = style.numberOfLines < 0 || style.isAutoHeight()
        ? allLines
        : qMin<qsizetype>(style.numberOfLines, allLines);
    layout.draw(painter, QPointF(0, 0), shownLines);

    const qreal pitch = linePitch(style);
    const qreal adjust = style.highlightBackgroundAdjustHeight;
    QRectF iconRect;  // the last tag icon drawn, in its line's key band
    for (const TextLayout::Run &run : layout.runs()) {
        if (run.line >= shownLines || !run.attributes->key)
            continue;
        const QString &key = *run.attributes->key;
        const qreal x = run.rect.x();
        const qreal keyBottom = run.baseline + (fontLineHeight(style) + adjust) / 4 + style.highlightBackgroundOffset;
        const QRectF keyRect(x, keyBottom - (pitch + adjust), run.rect.width(), pitch + adjust);
        if (key.startsWith(u'F')) {
            const QImage picture = placePicture(key);
            if (picture.isNull())
                continue;
            if (isTagIconKey(key)) {
                const QSizeF size = style.tagImgSize;
                const qreal bottom = run.baseline + style.faceOffset - (pitch - size.height()) / 2;
                painter.drawImage(QRectF(QPointF(x, bottom - size.height()), size), picture);
                iconRect = QRectF(x, keyRect.y(), size.width(), keyRect.height());
            } else {
                const QSizeF size = style.faceSize;
                painter.drawImage(QRectF(QPointF(x, run.baseline + style.faceOffset - size.height()), size), picture);
            }
        } else if (isTouchableKind(key.at(0))) {
            addKeyRect(key, keyRect, iconRect);
        }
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
            if (rect.x() == 0)
                found->append(iconRect);
            else
                rect.setLeft(rect.left() - m_styleModel->tagImgSize.width());
        }
    }
    for (QRectF &onLine : *found) {
        if (onLine.y() == rect.y()) {
            onLine.setWidth(onLine.width() + rect.width());
            return;
        }
    }
    found->append(rect);
}

void CTTextDisplayView::fitHeightToLines(qsizetype lineCount)
{
    dispatch::mainAfter(kAutoHeightPauseMs, this, [this, lineCount] {
        const CTTextStyleModel &style = *m_styleModel;
        QRectF fitted = frame();
        fitted.setHeight(wholeHeight(style.lineSpace + linePitch(style) * lineCount));
        setFrame(fitted);
        redraw();
    });
}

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
    m_needCalcHeight = false;
    m_currentKey.reset();
    m_currentKeyRectArray.clear();
    redraw();
}
