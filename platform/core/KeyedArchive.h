#pragma once
#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <optional>

// Keyed archives: a record's fields by name, as bytes for the user defaults.
// A field absent from the map is stored as absent and restored as absent.
namespace KeyedArchive {

QByteArray archive(const QVariantMap &fields);
// nullopt when the bytes are not an archive.
std::optional<QVariantMap> unarchive(const QByteArray &bytes);

}  // namespace KeyedArchive
