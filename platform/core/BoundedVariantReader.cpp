#include "platform/core/BoundedVariantReader.h"

#include <QVariantHash>
#include <QVariantList>

namespace {

bool refuse(QDataStream &stream)
{
    stream.setStatus(QDataStream::ReadCorruptData);
    return false;
}

bool readVariant(QDataStream &stream, QVariant &value, int depth);

void readItem(QDataStream &stream, QVariantList &list, int depth)
{
    QVariant value;
    if (readVariant(stream, value, depth))
        list.append(value);
}

template <typename Map>
void readItem(QDataStream &stream, Map &map, int depth)
{
    QString key;
    QVariant value;
    stream >> key;
    if (stream.status() == QDataStream::Ok && readVariant(stream, value, depth))
        map.insert(key, value);
}

// A count, then that many items, read one by one: the count reserves nothing.
template <typename Container>
bool readContainer(QDataStream &stream, Container &container, int depth)
{
    if (depth > BoundedVariantReader::maxNestingDepth)
        return refuse(stream);
    quint32 count = 0;
    stream >> count;
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i)
        readItem(stream, container, depth);
    return stream.status() == QDataStream::Ok;
}

template <typename Container>
bool readNested(QDataStream &stream, QVariant &value, int depth)
{
    Container container;
    if (!readContainer(stream, container, depth + 1))
        return false;
    value = container;
    return true;
}

// One QVariant as QVariant::save writes it: type id, null flag, value.
bool readVariant(QDataStream &stream, QVariant &value, int depth)
{
    quint32 typeId = 0;
    qint8 isNull = 0;
    stream >> typeId >> isNull;
    if (stream.status() != QDataStream::Ok)
        return false;
    switch (typeId) {
    case QMetaType::UnknownType:
        value = QVariant();
        return true;
    case QMetaType::QVariantList:
        return readNested<QVariantList>(stream, value, depth);
    case QMetaType::QVariantMap:
        return readNested<QVariantMap>(stream, value, depth);
    case QMetaType::QVariantHash:
        return readNested<QVariantHash>(stream, value, depth);
    case QMetaType::QVariant:
    case QMetaType::QVariantPair:
        return refuse(stream);
    default:
        break;
    }
    const QMetaType type(static_cast<int>(typeId));
    if (typeId >= QMetaType::User || !type.isValid())
        return refuse(stream);
    QVariant leaf(type);
    if (!type.load(stream, leaf.data()))
        return refuse(stream);
    value = std::move(leaf);
    return stream.status() == QDataStream::Ok;
}

}  // namespace

namespace BoundedVariantReader {

std::optional<QVariantMap> readMap(QDataStream &stream)
{
    QVariantMap map;
    if (!readContainer(stream, map, 1))
        return std::nullopt;
    return map;
}

}  // namespace BoundedVariantReader
