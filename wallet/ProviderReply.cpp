#include "wallet/ProviderReply.h"

#include "Common/AppSettings.h"
#include "platform/core/Strings.h"
#include "platform/media/ImageEncoding.h"
#include "platform/net/HttpSession.h"
#include "wallet/PayTypes.h"
#include "wallet/ReplyText.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

std::optional<QString> utf8Text(const QByteArray &body)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
    if (decoder.hasError() || text.isEmpty())
        return std::nullopt;
    return text;
}

const QString qrError = QStringLiteral("获取二维码错误");

}  // namespace

namespace ProviderReply {

Prefixes Prefixes::fromSettings()
{
    return {AppSettings::value(QStringLiteral("qrPrefixA")), AppSettings::value(QStringLiteral("qrPrefixB")),
            AppSettings::value(QStringLiteral("qrPrefixC"))};
}

Action decide(int paymentId, int resolve, const HttpBytesReply &reply, const Prefixes &prefixes)
{
    using Kind = Action::Kind;
    const std::optional<QString> text = utf8Text(reply.body);
    if (!text)
        return {Kind::Unusable, {}, {}};
    if (reply.failure || *text == QLatin1String("(null)"))
        return {Kind::ImageAddress, {}, {}};
    switch (paymentId) {
    case 12: case 13: case 14: case 15: case 16:
        return {Kind::QrCode, *text, reply.body};
    case 6: case 7: case 9: case 10:
        return {Kind::ImageAddress, getErWeiMaUrl(*text, paymentId, prefixes), {}};
    case 17:
        return {Kind::ImageAddress, *text, {}};
    default:
        break;
    }
    switch (resolve) {
    case 1: return {Kind::QrCode, *text, reply.body};
    case 2: return {Kind::ImageAddress, *text, {}};
    case 3: return {Kind::ImageData, *text, reply.body};
    case 4: return {Kind::ProviderPage, *text, {}};
    case 5: return {Kind::OpenAddress, *text, {}};
    default: return {Kind::Unsupported, *text, {}};
    }
}

QrPayload logoQrCode(int paymentId, const QByteArray &body)
{
    const QString text = QString::fromUtf8(body);
    QrPayload payload;
    switch (paymentId) {
    case 12: case 13: {
        const QJsonObject reply = QJsonDocument::fromJson(body).object();
        if (Strings::integerValue(reply.value(QLatin1String("code"))) == 0)
            payload.alert = replyText(reply.value(QLatin1String("msg")));
        payload.content = replyText(reply.value(QLatin1String("r_data")));
        break;
    }
    case 14: case 15:
        payload.content = text;
        if (text.size() <= 4)
            payload.alert = qrError;
        break;
    case 16: {
        const QStringList parts = text.split(QStringLiteral("base64,"));
        if (parts.size() < 2)
            payload.alert = qrError;
        else
            payload.image = ImageEncoding::decodeBase64(parts.at(1));
        break;
    }
    default:
        payload.content = text;
    }
    return payload;
}

QString getErWeiMaUrl(const QString &text, int paymentId, const Prefixes &prefixes)
{
    const bool providerA = paymentId == 6 || paymentId == 7;
    const bool providerBC = paymentId == 9 || paymentId == 10;
    // "http+" wants the colon right after the p's: "https:" is never found.
    static const QRegularExpression address(QStringLiteral("http+:[^\\s]*"));
    QString candidate;
    for (auto it = address.globalMatch(text); it.hasNext();) {
        const QString match = it.next().captured();
        const auto startsWith = [&match](const QString &prefix) { return !prefix.isEmpty() && match.startsWith(prefix); };
        if ((providerA && startsWith(prefixes.a)) || (providerBC && (startsWith(prefixes.b) || startsWith(prefixes.c))))
            candidate = match;
    }
    const qsizetype end = candidate.indexOf(providerA ? u'"' : u'\'');
    return end < 0 ? candidate : candidate.left(end);
}

QString escapedAddress(const QString &address)
{
    // Escapes stand between the stretches that are escaped, unchanged.
    static const QRegularExpression escape(QStringLiteral("%[0-9A-Fa-f]{2}"));
    static const QString unsafe = QStringLiteral(" \"#<>[\\]^`{|}");
    QString out;
    qsizetype from = 0;
    for (auto it = escape.globalMatch(address); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += Strings::percentEscape(address.mid(from, match.capturedStart() - from), unsafe) + match.captured();
        from = match.capturedEnd();
    }
    return out + Strings::percentEscape(address.mid(from), unsafe);
}

bool isWebAddress(const QString &text)
{
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool mayOpen(const QString &text) { return isWebAddress(text) || PayTypes::isWalletAddress(QUrl(text)); }

}  // namespace ProviderReply
