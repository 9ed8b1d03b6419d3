#pragma once
#include <QColor>
#include <QStringView>

// Colour helpers: channels 0-255 and alpha 0-1, as the screens give them.
namespace Color {

QColor rgb(int red, int green, int blue, qreal alpha = 1.0);
// 0xRRGGBB.
QColor hex(quint32 rgb, qreal alpha = 1.0);
// "#RRGGBB", "RRGGBB" or "0xRRGGBB"; an unreadable text gives a clear colour.
QColor hex(QStringView text, qreal alpha = 1.0);
QColor clear();
QColor white();
QColor black();

}  // namespace Color
