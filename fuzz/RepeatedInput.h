#pragma once
// Lets a short fuzz input stand for a long file, so that nesting far deeper
// than -max_len allows is tried too. With an odd first byte the input is
// [mode][times][prefix length][prefix][unit] and the file is the prefix, then
// the unit repeated times × 512 times; otherwise it is the input after the first byte.
#include <QByteArray>

#include <algorithm>
#include <cstdint>

inline QByteArray repeatedInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return {};
    const char *bytes = reinterpret_cast<const char *>(data);
    if (!(data[0] & 1) || size < 3)
        return QByteArray(bytes + 1, qsizetype(size - 1));
    const size_t prefixLength = std::min<size_t>(data[2], size - 3);
    const QByteArray prefix(bytes + 3, qsizetype(prefixLength));
    const QByteArray unit(bytes + 3 + prefixLength, qsizetype(size - 3 - prefixLength));
    return prefix + unit.repeated(qsizetype(data[1]) * 512);
}
