#include "ui/EmojiText.h"

#include "platform/core/PropertyList.h"
#include "platform/views/Font.h"
#include "platform/views/Images.h"

#include <QFontMetricsF>
#include <QRegularExpression>

namespace {

const QRegularExpression &emojiNamePattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\[[a-zA-Z0-9\\x{4e00}-\\x{9fa5}]+\\]"));
    return pattern;
}

// The character that keeps an emoji's place: drawn transparent, widened to the picture. Not
// whitespace, which a line's width leaves out at its end, nor the object character, which has no width.
QString emojiPlaceholder() { return QStringLiteral("\u25A1"); }

}  // namespace

const QMap<QString, QString> &EmojiText::faceMap()
{
    static const QMap<QString, QString> map = [] {
        QMap<QString, QString> read;
        const QVariantMap plist = PropertyList::read(QStringLiteral(":/data/faceMap_ch2.plist")).toMap();
        for (auto entry = plist.cbegin(); entry != plist.cend(); ++entry)
            if (entry->typeId() == QMetaType::QString)
                read.insert(entry.key(), entry->toString());
        return read;
    }();
    return map;
}

AttributedString EmojiText::attributed(const QString &text, qreal pointSize)
{
    const QFont font = Font::system(pointSize);
    const TextAttributes plain{.font = font};
    const QMap<QString, QString> &map = faceMap();
    const QFontMetricsF metrics(font);
    const qreal side = metrics.ascent() + metrics.descent();
    // One pass: the text between pictures and each picture's character go on the end.
    AttributedString result;
    qsizetype copied = 0;
    for (auto it = emojiNamePattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString picture = map.value(match.captured());
        if (picture.isEmpty())
            continue;
        result.append(text.mid(copied, match.capturedStart() - copied), plain);
        result.append(emojiPlaceholder(),
                      {.font = font,
                       .inlineObject = InlineObject{metrics.ascent(), metrics.descent(), side, Images::named(picture)}});
        copied = match.capturedEnd();
    }
    result.append(text.mid(copied), plain);
    return result;
}
