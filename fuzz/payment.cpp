// Feeds arbitrary provider answers through the payment page's reading of
// them: the first byte picks the payment id, the second the ResolveType,
// the third whether the transport failed; the rest is the body. Each step
// the answer leads to runs too (QR texts, "base64," pictures, pictures,
// addresses).
#include "platform/media/ImageEncoding.h"
#include "platform/net/HttpSession.h"
#include "wallet/ProviderReply.h"

#include <QCoreApplication>

#include <cstdint>

namespace {

const ProviderReply::Prefixes prefixes{QStringLiteral("http://qr.a/"), QStringLiteral("http://qr.b/"),
                                       QStringLiteral("http://qr.c/")};

// An escaped address holds no character a URL may not, and escaping it again changes nothing.
void checkEscaped(const QString &address)
{
    const QString escaped = ProviderReply::escapedAddress(address);
    for (const QChar c : escaped)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F || QStringLiteral("\"#<>[\\]^`{|}").contains(c))
            __builtin_trap();
    if (ProviderReply::escapedAddress(escaped) != escaped)
        __builtin_trap();
}

void followAddress(const QString &address)
{
    checkEscaped(address);
    ProviderReply::isWebAddress(address);
    ProviderReply::mayOpen(address);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const int paymentId = data[0] % 20;
    const int resolve = data[1] % 8;
    HttpBytesReply reply;
    reply.body = QByteArray(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));
    if (data[2] & 1)
        reply.failure = HttpFailure{};
    using Kind = ProviderReply::Action::Kind;
    const ProviderReply::Action action = ProviderReply::decide(paymentId, resolve, reply, prefixes);
    switch (action.kind) {
    case Kind::Unusable:
    case Kind::Unsupported:
        break;
    case Kind::QrCode: {
        const ProviderReply::QrPayload payload = ProviderReply::logoQrCode(paymentId, action.body);
        if (payload.image && paymentId != 16)
            __builtin_trap();
        break;
    }
    case Kind::ImageData:
        ImageEncoding::decode(action.body);
        break;
    case Kind::ImageAddress:
    case Kind::ProviderPage:
    case Kind::OpenAddress:
        followAddress(action.text);
        break;
    }
    // The HTML search of every id, whatever the channel.
    const QString text = QString::fromUtf8(reply.body);
    for (const int searched : {6, 9})
        followAddress(ProviderReply::getErWeiMaUrl(text, searched, prefixes));
    return 0;
}
