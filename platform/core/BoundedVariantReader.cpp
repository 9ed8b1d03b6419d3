/*
 * Decodes a map from a stream by walking it item by item instead of leaving it to QVariant's own
 * operator. Containers and variants call each other in turn, with the depth going up by one at
 * each container. The stream's status carries failure: once it is not Ok, every loop on the way
 * out stops and the partly read result is dropped.
 */
#include "platform/core/BoundedVariantReader.h"

#include <QByteArrayList>
#include <QStringList>
#include <QVariantHash>
#include <QVariantList>

namespace {

// Marking the stream makes the loops in the enclosing containers end as well.
bool refuse(QDataStream &stream)
{
    stream.setStatus(QDataStream::ReadCorruptData);
    return false;
}

bool readVariant(QDataStream &stream, QVariant &value, int depth);

// Values that hold no others and whose reading allocates no more than the
// bytes there are; every other type is refused.
bool isPlainValue(quint32 typeId)
{
    switch (typeId) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::QChar:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
    case QMetaType::QUrl:
    case QMetaType::QUuid:
    case QMetaType::Nullptr:
        return true;
    default:
        return false;
    }
}

// Serves the text and byte lists, whose items hold nothing further, so the depth goes unused. A
// list of variants takes the overload below.
template <typename Item>
void readItem(QDataStream &stream, QList<Item> &list, int)
{
    Item item;
    stream >> item;
    if (stream.status() == QDataStream::Ok)
        list.append(item);
}

void readItem(QDataStream &stream, QVariantList &list, int depth)
{
    QVariant value;
    if (readVariant(stream, value, depth))
        list.append(value);
}

// Maps and hashes alike; a key that comes twice keeps its last value.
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
    // The outermost map is depth 1, so depth 64 is still read and depth 65 refused.
    if (depth > BoundedVariantReader::maxNestingDepth)
        return refuse(stream);
    quint32 count = 0;
    stream >> count;
    // A count of four billion over bytes for two items ends at the third, when the read fails.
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
    value = QVariant::fromValue(container);
    return true;
}

// One QVariant as QVariant::save writes it: type id, null flag, value.
bool readVariant(QDataStream &stream, QVariant &value, int depth)
{
    quint32 typeId = 0;
    qint8 isNull = 0;
    // The null flag is read to keep the place in the stream, but does not affect the value.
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
    case QMetaType::QStringList:
        return readNested<QStringList>(stream, value, depth);
    case QMetaType::QByteArrayList:
        return readNested<QByteArrayList>(stream, value, depth);
    default:
        break;
    }
    // Checked before the variant is built, so a refused type is never constructed or loaded.
    if (!isPlainValue(typeId))
        return refuse(stream);
    const QMetaType type(static_cast<int>(typeId));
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
    // Bytes after the map stay unread in the stream for the caller.
    QVariantMap map;
    if (!readContainer(stream, map, 1))
        return std::nullopt;
    return map;
}

}  // namespace BoundedVariantReader
