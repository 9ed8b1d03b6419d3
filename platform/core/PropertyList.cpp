/*
 * Turns an XML property list into nested variants by recursive descent. read() hands the file's
 * bytes to parse(), which steps into the plist element and calls readValue(); that reads a leaf
 * itself or goes through readDict() and readArray(), which call it again for what they hold. An
 * invalid variant means failure and is passed up at each level, so one bad leaf rejects the whole
 * document.
 */
#include "platform/core/PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QXmlStreamReader>

namespace PropertyList {
namespace {

// Reads the element the reader stands on (a start element) and leaves the
// reader on its end element. An invalid result marks an error.
QVariant readValue(QXmlStreamReader &xml);

QVariant readDict(QXmlStreamReader &xml)
{
    QVariantMap dict;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("key"))
            return {};
        const QString key = xml.readElementText();
        // A key with no value after it, as in a dict that ends early, fails here.
        if (!xml.readNextStartElement())
            return {};
        const QVariant value = readValue(xml);
        if (!value.isValid())
            return {};
        // A repeated key keeps its last value.
        dict.insert(key, value);
    }
    // The loop also ends on broken XML, so the error has to be asked for; an empty dict is still a
    // valid result.
    return xml.hasError() ? QVariant() : QVariant(dict);
}

QVariant readArray(QXmlStreamReader &xml)
{
    QVariantList array;
    while (xml.readNextStartElement()) {
        const QVariant value = readValue(xml);
        if (!value.isValid())
            return {};
        array.append(value);
    }
    return xml.hasError() ? QVariant() : QVariant(array);
}

QVariant readValue(QXmlStreamReader &xml)
{
    const QStringView name = xml.name();
    if (name == QLatin1String("dict"))
        return readDict(xml);
    if (name == QLatin1String("array"))
        return readArray(xml);
    if (name == QLatin1String("true") || name == QLatin1String("false")) {
        const bool value = name == QLatin1String("true");
        // Moves to the end element, where the caller's loop expects the reader.
        xml.skipCurrentElement();
        return value;
    }
    const QString text = xml.readElementText();
    if (xml.hasError())
        return {};
    bool ok = true;
    QVariant value;
    if (name == QLatin1String("string")) {
        value = text;
    } else if (name == QLatin1String("integer")) {
        value = text.trimmed().toLongLong(&ok);
    } else if (name == QLatin1String("real")) {
        value = text.trimmed().toDouble(&ok);
    } else if (name == QLatin1String("date")) {
        const QDateTime date = QDateTime::fromString(text.trimmed(), Qt::ISODate);
        ok = date.isValid();
        // 08:00 with the offset +08:00 is stored as 00:00 UTC.
        value = date.toUTC();
    } else if (name == QLatin1String("data")) {
        value = QByteArray::fromBase64(text.toLatin1());
    } else {
        ok = false;
    }
    return ok ? value : QVariant();
}

}  // namespace

QVariant read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll());
}

QVariant parse(const QByteArray &data)
{
    QXmlStreamReader xml(data);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("plist") || !xml.readNextStartElement())
        return {};
    const QVariant value = readValue(xml);
    if (!value.isValid())
        return {};
    // Nothing but the end of the plist element may follow.
    if (xml.readNextStartElement() || xml.hasError())
        return {};
    return value;
}

}  // namespace PropertyList
