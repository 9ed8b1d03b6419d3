#include "platform/core/Crypto.h"

#include "platform/core/Gcrypt.h"

#include <QCryptographicHash>

#include <memory>

// The ciphers are libgcrypt's: the system's D-Bus and secret store libraries
// already bring it into the process, where libcrypto would add megabytes.
// The digest is Qt's.
namespace Crypto {
namespace {

struct Algorithm {
    int id;
    qsizetype keyLength;
    qsizetype blockLength;  // also the IV's
};

Algorithm algorithm(Cipher cipher)
{
    switch (cipher) {
    case Cipher::Aes128:
        return {GCRY_CIPHER_AES128, 16, 16};
    case Cipher::Cast128:
        return {GCRY_CIPHER_CAST5, 16, 8};
    case Cipher::Des:
        return {GCRY_CIPHER_DES, 8, 8};
    }
    return {};
}

QByteArray padded(const QByteArray &data, qsizetype blockLength)
{
    const qsizetype padding = blockLength - data.size() % blockLength;
    return data + QByteArray(padding, char(padding));
}

// `data` without its padding; nullopt when the padding is not sound.
std::optional<QByteArray> unpadded(const QByteArray &data, qsizetype blockLength)
{
    const qsizetype padding = data.isEmpty() ? 0 : quint8(data.back());
    if (padding == 0 || padding > blockLength)
        return std::nullopt;
    for (qsizetype i = data.size() - padding; i < data.size(); ++i) {
        if (quint8(data[i]) != padding)
            return std::nullopt;
    }
    return data.left(data.size() - padding);
}

}  // namespace

std::optional<QByteArray> cbc(Cipher cipher, Direction direction, const QByteArray &key,
                              const QByteArray &iv, const QByteArray &data)
{
    Gcrypt::Functions *library = Gcrypt::started();
    const Algorithm chosen = algorithm(cipher);
    if (!library || key.size() != chosen.keyLength || iv.size() != chosen.blockLength)
        return std::nullopt;
    const bool encrypt = direction == Direction::Encrypt;
    if (!encrypt && (data.isEmpty() || data.size() % chosen.blockLength != 0))
        return std::nullopt;
    gcry_cipher_hd_t opened = nullptr;
    if (library->gcry_cipher_open(&opened, chosen.id, GCRY_CIPHER_MODE_CBC, 0) != 0)
        return std::nullopt;
    const std::unique_ptr<gcry_cipher_handle, decltype(library->gcry_cipher_close)> handle(opened,
                                                                                         library->gcry_cipher_close);
    // A DES key the library calls weak is still a key the server may use;
    // setting one reports it weak, and it is set.
    if (cipher == Cipher::Des)
        library->gcry_cipher_ctl(handle.get(), GCRYCTL_SET_ALLOW_WEAK_KEY, nullptr, 1);
    const gcry_error_t keyed = library->gcry_cipher_setkey(handle.get(), key.constData(), size_t(key.size()));
    if ((keyed != 0 && gcry_err_code(keyed) != GPG_ERR_WEAK_KEY)
        || library->gcry_cipher_setiv(handle.get(), iv.constData(), size_t(iv.size())) != 0)
        return std::nullopt;
    QByteArray out = encrypt ? padded(data, chosen.blockLength) : data;
    const auto run = encrypt ? library->gcry_cipher_encrypt : library->gcry_cipher_decrypt;
    if (run(handle.get(), out.data(), size_t(out.size()), nullptr, 0) != 0)
        return std::nullopt;
    return encrypt ? std::optional<QByteArray>(out) : unpadded(out, chosen.blockLength);
}

QByteArray md5(const QByteArray &data) { return QCryptographicHash::hash(data, QCryptographicHash::Md5); }

}  // namespace Crypto
