#pragma once
#include "platform/views/AttributedString.h"

#include <QMap>
#include <QString>

// The chat bubbles' emoji text: names in brackets that the app's map
// "faceMap_ch2.plist" knows are drawn as their pictures, one character each,
// a square as high as the font's line. Nothing else in a text is detected.
namespace EmojiText {

// Bracketed names ("[name]") to picture names; read once, main thread only.
const QMap<QString, QString> &faceMap();
// The text in `pointSize` of the system font, its known emoji names replaced by their pictures.
AttributedString attributed(const QString &text, qreal pointSize);

}  // namespace EmojiText
