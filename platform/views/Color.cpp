/*
 * Builds colours from channels, packed numbers or text, with the text form passing through the
 * numeric one and that through rgb.
 */
#include "platform/views/Color.h"

namespace Color {

QColor rgb(int red, int green, int blue, qreal alpha)
{
    // Out-of-range input is clamped: 300 becomes 255 and -5 becomes 0.
    QColor color(qBound(0, red, 255), qBound(0, green, 255), qBound(0, blue, 255));
    color.setAlphaF(float(qBound(0.0, alpha, 1.0)));
    return color;
}

QColor hex(quint32 value, qreal alpha)
{
    // 0x336699 gives 51, 102, 153; bits above the lowest 24 are ignored.
    return rgb(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff), alpha);
}

QColor hex(QStringView text, qreal alpha)
{
    QStringView digits = text.trimmed();
    if (digits.startsWith(u'#'))
        digits = digits.mid(1);
    else if (digits.startsWith(u"0x", Qt::CaseInsensitive))
        digits = digits.mid(2);
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    // Short forms such as "#fff" are refused.
    if (!ok || digits.size() != 6)
        return clear();
    return hex(value, alpha);
}

QColor clear() { return QColor(0, 0, 0, 0); }
QColor white() { return QColor(255, 255, 255); }
QColor black() { return QColor(0, 0, 0); }

}  // namespace Color
