#include "ui/EmojiText.h"

#include "platform/core/PropertyList.h"
#include "platform/views/Font.h"
#include "platform/views/Images.h"

#include <QFontMetricsF>
#include <QHash>
#include <QStringView>

#include <optional>

namespace {

// A character an emoji's name may hold between its brackets.
bool isNameCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
        || (c >= QChar(0x4e00) && c <= QChar(0x9fa5));
}

// Where the bracketed name that starts at `from` ends, past its "]"; `from` when none starts there.
qsizetype nameEnd(const QString &text, qsizetype from)
{
    qsizetype at = from + 1;
    while (at < text.size() && isNameCharacter(text.at(at)))
        ++at;
    return at > from + 1 && at < text.size() && text.at(at) == u']' ? at + 1 : from;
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
    const SharedTextAttributes plain(TextAttributes{.font = font});
    const QMap<QString, QString> &map = faceMap();
    const QFontMetricsF metrics(font);
    const qreal side = metrics.ascent() + metrics.descent();
    // Each name's attributes are made once and shared by every run of its picture; none for a name
    // the map does not know.
    QHash<QStringView, std::optional<SharedTextAttributes>> pictures;
    const auto pictureOf = [&](QStringView name) -> const std::optional<SharedTextAttributes> & {
        auto known = pictures.find(name);
        if (known != pictures.end())
            return *known;
        const QString picture = map.value(name.toString());
        std::optional<SharedTextAttributes> attributes;
        if (!picture.isEmpty())
            attributes = SharedTextAttributes(
                {.font = font,
                 .inlineObject = InlineObject{metrics.ascent(), metrics.descent(), side, Images::named(picture)}});
        return *pictures.insert(name, std::move(attributes));
    };
    // One pass: the text between pictures and each picture's character go on the end.
    AttributedString result;
    qsizetype copied = 0;
    for (qsizetype at = text.indexOf(u'['); at >= 0; at = text.indexOf(u'[', at)) {
        const qsizetype end = nameEnd(text, at);
        if (end == at) {
            ++at;
            continue;
        }
        if (const std::optional<SharedTextAttributes> &picture = pictureOf(QStringView(text).mid(at, end - at))) {
            result.append(text.mid(copied, at - copied), plain);
            result.append(emojiPlaceholder(), *picture);
            copied = end;
        }
        at = end;
    }
    result.append(text.mid(copied), plain);
    return result;
}
