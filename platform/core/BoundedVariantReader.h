#pragma once
#include <QDataStream>
#include <QVariantMap>
#include <optional>

// Reads a QVariantMap as QDataStream wrote it, with lists, maps and hashes
// nested at most maxNestingDepth deep: a deeper file is refused before it can
// exhaust the stack. Types that could nest otherwise (pairs, user types) are
// refused too; nothing the app stores has them. Counts are never trusted for
// allocation, so a short file costs little whatever it claims.
namespace BoundedVariantReader {

constexpr int maxNestingDepth = 64;

// nullopt, with the stream's status set, when the bytes are not such a map.
std::optional<QVariantMap> readMap(QDataStream &stream);

}  // namespace BoundedVariantReader
