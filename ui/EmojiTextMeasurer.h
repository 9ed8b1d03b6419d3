#pragma once
#include "ui/TextMeasurer.h"

// Measures texts as the bubbles draw them: known emoji names take the room
// of their pictures. Main thread only.
class EmojiTextMeasurer : public TextMeasurer {
public:
    qreal width(const QString &text, qreal pointSize) const override;
    QSizeF size(const QString &text, qreal pointSize, qreal wrapWidth) const override;
    MeasuredText measured(const QString &text, qreal pointSize, qreal wrapWidth) const override;
};
