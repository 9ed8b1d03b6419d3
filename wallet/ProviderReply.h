#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>
#include <optional>

struct HttpBytesReply;

// What the payment page makes of a provider's answer to the POST on an
// order's payment address. Which form the answer takes is told by the
// channel's payment id for a few fixed ids and otherwise by its ResolveType.
namespace ProviderReply {

// The address prefixes the HTML search looks for (settings "qrPrefixA",
// "qrPrefixB" and "qrPrefixC").
struct Prefixes {
    QString a;  // ids 6 and 7
    QString b;  // ids 9 and 10
    QString c;  // ids 9 and 10
    static Prefixes fromSettings();
};

struct Action {
    enum class Kind {
        Unusable,      // no body, not UTF-8 text, no web address, no picture: "此充值方式不可用", the page stays locked
        ImageAddress,  // load the picture at the web address `text`; an empty one is the busy-network pop-up
        QrCode,        // the QR-code replies, given `body`
        ImageData,     // `image` is the picture the body holds
        ProviderPage,  // load `text` unseen
        OpenAddress,   // hand `text` to the system
        Unsupported,   // a ResolveType outside 1 to 5: "此充值方式不可用"
    };
    Kind kind = Kind::Unusable;
    QString text;
    QByteArray body;
    QImage image;
};

// The step for the answer of a channel with payment id `paymentId` and `resolve`.
Action decide(int paymentId, int resolve, const HttpBytesReply &reply, const Prefixes &prefixes);

// The QR-code replies (ids 12 to 16, and ResolveType 1 of other ids).
struct QrPayload {
    std::optional<QString> content;  // the text to draw as a QR code
    std::optional<QImage> image;     // id 16: the picture sent in Base64
    std::optional<QString> alert;    // a pop-up "提示" with this text, whose OK leaves the page
};
QrPayload logoQrCode(int paymentId, const QByteArray &body);

// The HTML search of ids 6, 7, 9 and 10: the last address in `text` that
// starts with the id's prefix, cut before its first double quote (6, 7) or
// apostrophe (9, 10); empty when there is none. Only "http:" addresses are
// found.
QString getErWeiMaUrl(const QString &text, int paymentId, const Prefixes &prefixes);

// The payment address made URL-safe: characters a URL may not hold are
// percent-escaped in UTF-8; "%XX" escapes already there stay as they are.
QString escapedAddress(const QString &address);
// A provider page is loaded only from an http(s) address.
bool isWebAddress(const QString &text);
// An answer to open is handed on only when it is a web address or opens one of the wallet apps.
bool mayOpen(const QString &text);

}  // namespace ProviderReply
