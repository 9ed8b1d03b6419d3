#include "platform/views/Font.h"

#include <QApplication>

namespace Font {

QFont system(qreal size)
{
    QFont font = QApplication::font();
    // As the phone's system font, one face holds both the Chinese and the
    // Latin letters: no text waits for a fallback face to be found and loaded.
    // It is the only family named, so Qt asks the system for fallbacks only
    // once a character is missing from it, not for every font before the first
    // text; without the face, Qt takes the default family.
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(qMax(1, qRound(size)));
    // As on the phone, glyphs are drawn as designed, not hinted to the pixel grid.
    font.setHintingPreference(QFont::PreferNoHinting);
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
