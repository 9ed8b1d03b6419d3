#include "platform/core/PropertyList.h"

#include <QFile>
#include <QXmlStreamReader>

namespace PropertyList {
namespace {

std::optional<QVariant> readValue(QXmlStreamReader &xml);

std::optional<QVariant> readNumber(QXmlStreamReader &xml, bool integer)
{
    const QString text = xml.readElementText().trimmed();
    bool ok = false;
    const QVariant value = integer ? QVariant(text.toLongLong(&ok)) : QVariant(text.toDouble(&ok));
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<QVariant> readArray(QXmlStreamReader &xml)
{
    QVariantList list;
    while (xml.readNextStartElement()) {
        const std::optional<QVariant> value = readValue(xml);
        if (!value)
            return std::nullopt;
        list.append(*value);
    }
    return list;
}

std::optional<QVariant> readDict(QXmlStreamReader &xml)
{
    QVariantMap map;
    while (xml.readNextStartElement()) {
        if (xml.name() != u"key")
            return std::nullopt;
        const QString key = xml.readElementText();
        if (!xml.readNextStartElement())
            return std::nullopt;
        const std::optional<QVariant> value = readValue(xml);
        if (!value)
            return std::nullopt;
        map.insert(key, *value);
    }
    return map;
}

// Reads the element the reader stands on, up to its end.
std::optional<QVariant> readValue(QXmlStreamReader &xml)
{
    const QString name = xml.name().toString();
    if (name == u"string")
        return xml.readElementText();
    if (name == u"integer" || name == u"real")
        return readNumber(xml, name == u"integer");
    if (name == u"true" || name == u"false") {
        xml.skipCurrentElement();
        return QVariant(name == u"true");
    }
    if (name == u"array")
        return readArray(xml);
    if (name == u"dict")
        return readDict(xml);
    return std::nullopt;
}

}  // namespace

std::optional<QVariantMap> readDictionary(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != u"plist" || !xml.readNextStartElement()
        || xml.name() != u"dict")
        return std::nullopt;
    const std::optional<QVariant> top = readValue(xml);
    while (!xml.atEnd())
        xml.readNext();
    if (!top || xml.hasError())
        return std::nullopt;
    return top->toMap();
}

}  // namespace PropertyList
