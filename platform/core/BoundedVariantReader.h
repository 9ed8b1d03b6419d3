#pragma once
#include <QDataStream>
#include <QVariantMap>
#include <optional>

// Reads a QVariantMap as QDataStream wrote it, with lists, maps and hashes
// nested at most maxNestingDepth deep: a deeper file is refused before it can
// exhaust the stack. Counts are never trusted for allocation, so a short file
// costs little whatever it claims. Besides those containers and lists of text
// or bytes, only plain values are read (numbers, text, bytes, dates,
// addresses); other types, which could nest or allocate by a count
// (pairs, user types, pictures), are refused: nothing the app stores has them.
namespace BoundedVariantReader {

constexpr int maxNestingDepth = 64;

// nullopt, with the stream's status set, when the bytes are not such a map.
std::optional<QVariantMap> readMap(QDataStream &stream);

}  // namespace BoundedVariantReader
