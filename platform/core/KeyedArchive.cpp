/*
 * Writes a map of fields behind a magic number and a version, and reads the map back only when
 * both match.
 */
#include "platform/core/KeyedArchive.h"

#include "platform/core/BoundedVariantReader.h"

#include <QDataStream>
#include <QIODevice>

namespace {
const quint32 magic = 0x54564b41;  // "TVKA"
const quint16 version = 1;
}  // namespace

namespace KeyedArchive {

QByteArray archive(const QVariantMap &fields)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << magic << version << fields;
    return bytes;
}

std::optional<QVariantMap> unarchive(const QByteArray &bytes)
{
    QDataStream stream(bytes);
    quint32 header = 0;
    quint16 archivedVersion = 0;
    stream >> header >> archivedVersion;
    // Input shorter than the six header bytes puts the stream in an error state, so an empty array
    // ends here.
    if (stream.status() != QDataStream::Ok || header != magic || archivedVersion != version)
        return std::nullopt;
    return BoundedVariantReader::readMap(stream);
}

}  // namespace KeyedArchive
