#include "platform/views/Font.h"

#include <QApplication>

namespace Font {

QFont system(qreal size)
{
    QFont font = QApplication::font();
    font.setPixelSize(qMax(1, qRound(size)));
    font.setBold(false);
    return font;
}

QFont bold(qreal size)
{
    QFont font = system(size);
    font.setBold(true);
    return font;
}

}  // namespace Font
