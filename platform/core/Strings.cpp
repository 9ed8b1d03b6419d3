/*
 * Converts between texts, bytes and JSON values without reporting errors: a value that holds no
 * number, for one, reads as 0. The number readers take a numeric prefix and ignore the rest.
 * doubleValue() hands texts to leadingDouble(), while integerValue() parses them as integers
 * itself, so the two can differ on the same text.
 */
#include "platform/core/Strings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>
#include <cstdlib>

namespace Strings {

QString percentEscape(const QString &text, const QString &escaped)
{
    const QByteArray utf8 = text.toUtf8();
    const QByteArray special = escaped.toUtf8();
    QString out;
    out.reserve(utf8.size());
    for (unsigned char c : utf8) {
        // The percent sign is escaped even when not listed, so a text already holding %20 becomes
        // %2520 and decodes back to itself.
        if (c <= 0x20 || c >= 0x7f || special.contains(char(c)) || c == '%')
            out += QLatin1Char('%') + QStringLiteral("%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
        else
            out += QLatin1Char(char(c));
    }
    return out;
}

QString base64(const QByteArray &bytes) { return QString::fromLatin1(bytes.toBase64()); }

QByteArray fromBase64Lenient(const QString &text)
{
    QByteArray kept;
    kept.reserve(text.size());
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        // Compared before narrowing to a byte: U+0141 would otherwise pass as 'A' (0x41).
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
            c == '/' || c == '=')
            kept += char(c);
    }
    return QByteArray::fromBase64(kept);
}

QString textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Whole numbers below 1e15 are exact in a double and fit qint64, so 3.0 gives "3"; 2.50
        // takes the shortest form, "2.5".
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    // Empty, yet a text like any other value's (not a null string).
    return QStringLiteral("");
}

double leadingDouble(const QString &text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const double d = std::strtod(bytes.constData(), nullptr);
    // An infinity or NaN, from a text such as "inf" or "1e999", counts as 0.
    return std::isfinite(d) ? d : 0;
}

qint64 integerValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double: {
        // Numbers past the range hold at its ends, as text does.
        const double d = value.toDouble();
        // 2^63 is one past the largest qint64 and converting it is undefined, so the ends are
        // tested first. Between them the fraction is dropped: -2.9 gives -2.
        if (d >= 0x1p63)
            return std::numeric_limits<qint64>::max();
        if (d <= -0x1p63)
            return std::numeric_limits<qint64>::min();
        return qint64(d);
    }
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    case QJsonValue::String: {
        const QByteArray bytes = value.toString().trimmed().toLatin1();
        // Stops at the first character that is no digit: "1e3" gives 1 here and 1000 in
        // doubleValue().
        return std::strtoll(bytes.constData(), nullptr, 10);
    }
    default:
        return 0;
    }
}

double doubleValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    case QJsonValue::String:
        return leadingDouble(value.toString());
    default:
        return 0;
    }
}

}  // namespace Strings
