/*
 * Sorts a provider's answer into one step for the payment page and extracts what that step needs.
 * decide() first checks that the body can be used, then chooses by payment id and only after that
 * by ResolveType; it returns the step and does not carry it out. A QrCode step keeps the raw body,
 * because logoQrCode() reads it again by the payment id. The address helpers work on text alone.
 */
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
    // Stateless makes a character cut off at the end of the body count as an error instead of
    // being held back for a further call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
    if (decoder.hasError() || text.isEmpty())
        return std::nullopt;
    return text;
}

const QString qrError = QStringLiteral("获取二维码错误");

using Kind = ProviderReply::Action::Kind;

ProviderReply::Action step(Kind kind, const QString &text = {}, const QByteArray &body = {}, QImage image = {})
{
    ProviderReply::Action action;
    action.kind = kind;
    action.text = text;
    action.body = body;
    action.image = std::move(image);
    return action;
}

// The payment ids whose answers are read by the id, whatever the ResolveType.
bool hasRuleOfItsOwn(int paymentId)
{
    switch (paymentId) {
    case 6: case 7: case 9: case 10: case 12: case 13: case 14: case 15: case 16: case 17: return true;
    default: return false;
    }
}

}  // namespace

namespace ProviderReply {

Prefixes Prefixes::fromSettings()
{
    return {AppSettings::value(QStringLiteral("qrPrefixA")), AppSettings::value(QStringLiteral("qrPrefixB")),
            AppSettings::value(QStringLiteral("qrPrefixC"))};
}

Action decide(int paymentId, int resolve, const HttpBytesReply &reply, const Prefixes &prefixes)
{
    const std::optional<QString> decoded = utf8Text(reply.body);
    // Only the text forms need UTF-8; a picture is read as one further down,
    // from the body of an answer that came through.
    const bool picture = resolve == 3 && !hasRuleOfItsOwn(paymentId) && !reply.failure && !reply.body.isEmpty();
    // A failed request gets past this point only with readable text; with an empty body it ends as
    // Unusable.
    if (!decoded && !picture)
        return step(Kind::Unusable);
    const QString text = decoded.value_or(QString());
    // The empty address stands for the busy-network pop-up, so both a failure and the literal text
    // "(null)" lead there.
    if (reply.failure || text == QLatin1String("(null)"))
        return step(Kind::ImageAddress);
    // The picture at an address the provider names comes only from the web.
    const auto imageAt = [&text] { return isWebAddress(text) ? step(Kind::ImageAddress, text) : step(Kind::Unusable); };
    // These ids return before ResolveType is looked at: id 12 with ResolveType 3 is still a QR
    // code. Keep them in step with hasRuleOfItsOwn(); an id added only here could arrive with
    // ResolveType 3, a body that is not text, and so an empty `text`.
    switch (paymentId) {
    case 12: case 13: case 14: case 15: case 16:
        return step(Kind::QrCode, text, reply.body);
    case 6: case 7: case 9: case 10:
        // When the search finds nothing the address is empty, which again means the busy-network
        // pop-up.
        return step(Kind::ImageAddress, getErWeiMaUrl(text, paymentId, prefixes));
    case 17:
        return imageAt();
    default:
        break;
    }
    switch (resolve) {
    case 1: return step(Kind::QrCode, text, reply.body);
    case 2: return imageAt();
    case 3: {
        // The bytes are decoded directly, whether or not they also passed as UTF-8; a body that
        // gives no picture is Unusable.
        QImage image = ImageEncoding::decode(reply.body);
        return image.isNull() ? step(Kind::Unusable) : step(Kind::ImageData, {}, {}, std::move(image));
    }
    case 4: return step(Kind::ProviderPage, text);
    case 5: return step(Kind::OpenAddress, text);
    default: return step(Kind::Unsupported, text);
    }
}

// Content and alert do not exclude each other, so a caller has to look at each field of the
// payload.
QrPayload logoQrCode(int paymentId, const QByteArray &body)
{
    const QString text = QString::fromUtf8(body);
    QrPayload payload;
    switch (paymentId) {
    case 12: case 13: {
        const QJsonObject reply = QJsonDocument::fromJson(body).object();
        // A code of 0 brings up the provider's message; "r_data" is read whatever the code is.
        if (Strings::integerValue(reply.value(QLatin1String("code"))) == 0)
            payload.alert = replyText(reply.value(QLatin1String("msg")));
        payload.content = replyText(reply.value(QLatin1String("r_data")));
        break;
    }
    case 14: case 15:
        payload.content = text;
        // Text of up to 4 characters raises the alert but still stays in `content`; 5 characters
        // pass without one.
        if (text.size() <= 4)
            payload.alert = qrError;
        break;
    case 16: {
        // The picture is the piece right after the first marker. Without the marker the split
        // gives a single piece, and index 1 must not be read.
        const QStringList parts = text.split(QStringLiteral("base64,"));
        if (parts.size() < 2)
            payload.alert = qrError;
        else if (QImage image = ImageEncoding::decodeBase64(parts.at(1)); !image.isNull())
            payload.image = std::move(image);
        else
            payload.alert = qrError;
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
        // Every string starts with an empty prefix, so an empty setting has to be ruled out or it
        // would accept any address.
        const auto startsWith = [&match](const QString &prefix) { return !prefix.isEmpty() && match.startsWith(prefix); };
        if ((providerA && startsWith(prefixes.a)) || (providerBC && (startsWith(prefixes.b) || startsWith(prefixes.c))))
            candidate = match;
    }
    // A match runs on to the next white space and so can take in the closing quote of an HTML
    // attribute and the markup behind it; the cut drops both.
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
        // Only the stretch before each escape is converted: "a b%20c" is taken as "a b", then
        // "%20" as it stands, and gives "a%20b%20c" once the tail is added.
        out += Strings::percentEscape(address.mid(from, match.capturedStart() - from), unsafe) + match.captured();
        from = match.capturedEnd();
    }
    // The tail after the last escape, or the whole address when it holds none.
    return out + Strings::percentEscape(address.mid(from), unsafe);
}

bool isWebAddress(const QString &text)
{
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    // The host test turns away text that has the right scheme but names no server, such as a bare
    // "https:".
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool mayOpen(const QString &text) { return isWebAddress(text) || PayTypes::isWalletAddress(QUrl(text)); }

}  // namespace ProviderReply
