/*
 * Enciphers text in two layers and converts between JSON and variants. Encrypting runs the inner
 * cipher, CAST or DES, writes the result as Base64, then runs AES over that text and writes Base64
 * again; decrypting peels the layers in reverse. AES and CAST share a key cut from the key text,
 * while DES takes its key and IV from the same text decoded as Base64.
 */
#include "Common/EncryptUtil.h"

#include "platform/core/Crypto.h"
#include "platform/core/Strings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

namespace {

const QByteArray layerIv = QByteArrayLiteral("Qx7-Lmno--Pr3tvw");
const int desBufferLimit = 1024;

// The first 16 bytes of the key text, zero-filled.
QByteArray layerKey(const QString &key)
{
    // Cuts by UTF-8 bytes, not characters: a 5-byte key gets 11 zero bytes, a 20-byte key loses
    // its last 4. The cut also keeps the fill length from going negative.
    QByteArray bytes = key.toUtf8().left(16);
    bytes.append(QByteArray(16 - bytes.size(), '\0'));
    return bytes;
}

std::optional<QByteArray> layer(Crypto::Cipher cipher, Crypto::Direction direction, const QString &key,
                                const QByteArray &data)
{
    // CAST works in 8-byte blocks, so it takes only the first half of the IV; AES needs all 16
    // bytes.
    const QByteArray iv = cipher == Crypto::Cipher::Cast128 ? layerIv.left(8) : layerIv;
    return Crypto::cbc(cipher, direction, layerKey(key), iv, data);
}

struct DesKey {
    QByteArray key;
    QByteArray iv;
};

std::optional<DesKey> desKey(const QString &key)
{
    const QByteArray decoded = Strings::fromBase64Lenient(key);
    if (decoded.size() < 16)
        return std::nullopt;
    // Bytes 0 to 7 are the key and 8 to 15 the IV; further bytes are ignored.
    return DesKey{decoded.left(8), decoded.mid(8, 8)};
}

}  // namespace

QString EncryptUtil::encryptAES(const QString &text, const QString &key)
{
    const auto cast = layer(Crypto::Cipher::Cast128, Crypto::Direction::Encrypt, key, text.toUtf8());
    const QString inner = cast ? Strings::base64(*cast) : text;
    const auto aes = layer(Crypto::Cipher::Aes128, Crypto::Direction::Encrypt, key, inner.toUtf8());
    return aes ? Strings::base64(*aes) : QString();
}

QString EncryptUtil::decryptAES(const QString &text, const QString &key)
{
    const auto aes = layer(Crypto::Cipher::Aes128, Crypto::Direction::Decrypt, key, Strings::fromBase64Lenient(text));
    const QString inner = aes ? QString::fromUtf8(*aes) : text;
    const auto cast =
        layer(Crypto::Cipher::Cast128, Crypto::Direction::Decrypt, key, Strings::fromBase64Lenient(inner));
    return cast ? QString::fromUtf8(*cast) : inner;
}

QString EncryptUtil::encryptUseDES(const QString &text, const QString &key)
{
    const auto des = desKey(key);
    if (!des)
        return {};
    const QByteArray plain = text.toUtf8();
    const auto encrypted =
        Crypto::cbc(Crypto::Cipher::Des, Crypto::Direction::Encrypt, des->key, des->iv, Crypto::md5(plain) + plain);
    // An output that does not fit would leave an empty inner text that looks like success.
    if (!encrypted || encrypted->size() > desBufferLimit)
        return {};
    const QString inner = Strings::base64(*encrypted);
    const auto aes = layer(Crypto::Cipher::Aes128, Crypto::Direction::Encrypt, key, inner.toUtf8());
    // If only the AES step fails, the DES layer is returned alone; decryptUseDES likewise reads
    // its input as the DES layer when its own AES step fails.
    return aes ? Strings::base64(*aes) : inner;
}

QString EncryptUtil::decryptUseDES(const QString &text, const QString &key)
{
    const auto des = desKey(key);
    if (!des)
        return {};
    const auto aes = layer(Crypto::Cipher::Aes128, Crypto::Direction::Decrypt, key, Strings::fromBase64Lenient(text));
    const QString inner = aes ? QString::fromUtf8(*aes) : text;
    const auto plain = Crypto::cbc(Crypto::Cipher::Des, Crypto::Direction::Decrypt, des->key, des->iv,
                                   Strings::fromBase64Lenient(inner));
    // The plain data starts with the 16-byte MD5, so anything shorter is malformed. Exactly 16
    // bytes is what an empty text encrypts from.
    if (!plain || plain->size() > desBufferLimit || plain->size() < 16)
        return {};
    return QString::fromUtf8(plain->mid(16));
}

QString EncryptUtil::dictionaryToJson(const QVariantMap &dictionary)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(dictionary)).toJson(QJsonDocument::Indented));
}

QVariant EncryptUtil::dictionaryWithJsonString(const QString &text)
{
    if (text.isNull())
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // An empty text that is not null gets this far, fails to parse and is logged.
    if (error.error != QJsonParseError::NoError) {
        qWarning("json解析失败：%s", qPrintable(error.errorString()));
        return {};
    }
    return document.toVariant();
}

QString EncryptUtil::getDataStringWithLength(int n, const QByteArray &bytes)
{
    QString out;
    // Stops at the shorter of n and the data. Bytes 0x01 and 0xFF give "1-1", with no separator.
    for (int i = 0; i < n && i < bytes.size(); ++i)
        out += QString::number(int(static_cast<signed char>(bytes.at(i))));
    return out;
}
