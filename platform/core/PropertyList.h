#pragma once
#include <QString>
#include <QVariantMap>

#include <optional>

// Reads XML property lists: dict (QVariantMap), array (QVariantList),
// string, integer (qlonglong), real (double), true and false.
namespace PropertyList {

// The dictionary at the top of the file; none when the file is missing,
// is no property list, or holds anything else at its top.
std::optional<QVariantMap> readDictionary(const QString &path);

}  // namespace PropertyList
