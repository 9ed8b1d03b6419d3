#pragma once
#include "platform/views/AttributedString.h"
#include "platform/views/TextLayout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QSizeF>
#include <QString>

#include <memory>

// A text as its label draws it, with the size it needs.
struct MeasuredText {
    AttributedString text;
    QSizeF size;
    // The layout that gave the size, when the measurer made one; its label can draw it.
    std::shared_ptr<const TextLayout> layout;
};

// Measures texts in the system font for the row builders, so that their
// layout maths can be checked without a screen. The room's views give the
// measurer of their emoji text label.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The width of the text on one line.
    virtual qreal width(const QString &text, qreal pointSize) const = 0;
    // The size the text needs when wrapped at character boundaries within `wrapWidth`.
    virtual QSizeF size(const QString &text, qreal pointSize, qreal wrapWidth) const = 0;
    // The text made once for its label, in `pointSize` of the system font, and its size as size() gives it.
    virtual MeasuredText measured(const QString &text, qreal pointSize, qreal wrapWidth) const;
};

// Measures with the system font's metrics. Main thread only.
class FontTextMeasurer : public TextMeasurer {
public:
    qreal width(const QString &text, qreal pointSize) const override;
    QSizeF size(const QString &text, qreal pointSize, qreal wrapWidth) const override;

private:
    const QFontMetricsF &metrics(qreal pointSize) const;
    mutable QHash<qreal, QFontMetricsF> m_metrics;
};
