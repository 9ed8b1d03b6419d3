#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace FormEncoding {

// A parameter value as the server reads it: text as is, numbers without trailing zeros,
// true/false as "1"/"0".
QString valueText(const QVariant &value);
// One key or value percent-encoded as UTF-8: only unreserved characters
// (letters, digits, "-", ".", "_", "~") stay as they are.
QByteArray encodeValue(const QString &text);
// The same, as text to join into a query string.
QString encodedText(const QString &text);
// key=value pairs joined by '&', keys and values percent-encoded as UTF-8
// (only unreserved characters stay as they are).
QByteArray encode(const QVariantMap &params);

}  // namespace FormEncoding
