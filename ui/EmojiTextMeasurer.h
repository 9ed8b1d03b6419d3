#pragma once
#include "ui/TextMeasurer.h"

#include <QHash>

#include <utility>

// Measures texts as the bubbles draw them: known emoji names take the room
// of their pictures. One-line widths are kept for the texts that recur (a
// room's senders' names), a bounded number of them. Main thread only.
class EmojiTextMeasurer : public TextMeasurer {
public:
    qreal width(const QString &text, qreal pointSize) const override;
    QSizeF size(const QString &text, qreal pointSize, qreal wrapWidth) const override;
    MeasuredText measured(const QString &text, qreal pointSize, qreal wrapWidth) const override;

private:
    static constexpr qsizetype kWidthsKept = 1024;
    mutable QHash<std::pair<qreal, QString>, qreal> m_widths;
};
