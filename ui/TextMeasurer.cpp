/*
 * Measures text with font metrics cached per point size, and pairs a text with its size for a
 * label.
 */
#include "ui/TextMeasurer.h"

#include "platform/views/Font.h"

#include <QFontMetricsF>
#include <QHash>

MeasuredText TextMeasurer::measured(const QString &text, qreal pointSize, qreal wrapWidth) const
{
    // The layout stays null here, as only metrics gave the size.
    return {AttributedString(text, {.font = Font::system(pointSize)}), size(text, pointSize, wrapWidth)};
}

// Metrics are made once per size: looking the font up is most of a measurement's cost.
const QFontMetricsF &FontTextMeasurer::metrics(qreal pointSize) const
{
    auto found = m_metrics.find(pointSize);
    if (found == m_metrics.end())
        found = m_metrics.insert(pointSize, QFontMetricsF(Font::system(pointSize)));
    // The reference points into the hash, and a later insert may move it, so callers use it at
    // once.
    return *found;
}

qreal FontTextMeasurer::width(const QString &text, qreal pointSize) const
{
    return metrics(pointSize).horizontalAdvance(text);
}

QSizeF FontTextMeasurer::size(const QString &text, qreal pointSize, qreal wrapWidth) const
{
    if (text.isEmpty())
        return {0, 0};
    // The height of 20000 is only room to wrap in; the result is the text's own bounds.
    return metrics(pointSize).boundingRect(QRectF(0, 0, wrapWidth, 20000), Qt::TextWrapAnywhere, text).size();
}
