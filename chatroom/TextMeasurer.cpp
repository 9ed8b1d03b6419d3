/*
 * Measures text in the system font, either as one line's width or as the size of a wrapped block.
 */
#include "chatroom/TextMeasurer.h"

#include "platform/views/Font.h"

#include <QFontMetricsF>

qreal FontTextMeasurer::width(const QString &text, qreal pointSize) const
{
    return QFontMetricsF(Font::system(pointSize)).horizontalAdvance(text);
}

QSizeF FontTextMeasurer::size(const QString &text, qreal pointSize, qreal wrapWidth) const
{
    if (text.isEmpty())
        return {0, 0};
    // Lines may break inside words to fit `wrapWidth`; the 20000 height leaves long texts room to
    // grow downwards.
    const QRectF bounds = QFontMetricsF(Font::system(pointSize))
                              .boundingRect(QRectF(0, 0, wrapWidth, 20000), Qt::TextWrapAnywhere, text);
    return bounds.size();
}
