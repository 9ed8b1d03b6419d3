#pragma once
#include <QByteArray>
#include <QJsonValue>
#include <QString>

namespace Strings {

// Percent-escapes the UTF-8 form of `text`: every byte outside printable
// ASCII and every character listed in `escaped` becomes %XX.
QString percentEscape(const QString &text, const QString &escaped);

// Standard Base64, padded, no line breaks.
QString base64(const QByteArray &bytes);
// Reads Base64, skipping every character outside its alphabet.
QByteArray fromBase64Lenient(const QString &text);

// Text form of a server value as the operator's texts expect it:
// text as is, numbers without trailing zeros, true/false as "1"/"0",
// null and a missing value as empty.
QString textForm(const QJsonValue &value);
// Leading integer of a number or numeric text ("-3" and -3 give -3, "12a" gives 12); 0 otherwise.
qint64 integerValue(const QJsonValue &value);
// Leading decimal number of a number or numeric text; 0 otherwise.
double doubleValue(const QJsonValue &value);
// Leading decimal number of a text ("1.25abc" gives 1.25); 0 when there is none.
double leadingDouble(const QString &text);

}  // namespace Strings
