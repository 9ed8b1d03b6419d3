/*
 * Turns a parameter map into a form body: each value becomes text by way of a JSON value, then
 * keys and values are percent-encoded and joined.
 */
#include "platform/net/FormEncoding.h"

#include "platform/core/Strings.h"

#include <QJsonValue>
#include <QUrl>

namespace FormEncoding {

QString valueText(const QVariant &value) { return Strings::textForm(QJsonValue::fromVariant(value)); }

QByteArray encodeValue(const QString &text) { return QUrl::toPercentEncoding(text); }

// Percent-encoded bytes are plain ASCII, so Latin-1 loses nothing.
QString encodedText(const QString &text) { return QString::fromLatin1(encodeValue(text)); }

QByteArray encode(const QVariantMap &params)
{
    QByteArray encoded;
    // The map runs in key order: b = "x y" and a = "&" give "a=%26&b=x%20y".
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (!encoded.isEmpty())
            encoded += '&';
        encoded += encodeValue(it.key()) + '=' + encodeValue(valueText(it.value()));
    }
    return encoded;
}

}  // namespace FormEncoding
