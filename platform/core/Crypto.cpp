#include "platform/core/Crypto.h"

#include "platform/core/LazyLibrary.h"

#include <QCryptographicHash>

#include <gcrypt.h>

#include <memory>
#include <mutex>

namespace Crypto {
namespace {

// libgcrypt, loaded with the first cipher. The system's own libraries
// (the journal's, the secret store's) use it, so it is mostly mapped
// already, where libcrypto would add megabytes to the process.
struct GcryptFunctions {
    LazyLibrary library{"gcrypt", 20};
    TAVORAN_LAZY_FUNCTION(library, gcry_check_version)
    TAVORAN_LAZY_FUNCTION(library, gcry_cipher_open)
    TAVORAN_LAZY_FUNCTION(library, gcry_cipher_close)
    TAVORAN_LAZY_FUNCTION(library, gcry_cipher_ctl)
    TAVORAN_LAZY_FUNCTION(library, gcry_cipher_setkey)
    TAVORAN_LAZY_FUNCTION(library, gcry_cipher_setiv)
    TAVORAN_LAZY_FUNCTION(library, gcry_cipher_encrypt)
    TAVORAN_LAZY_FUNCTION(library, gcry_cipher_decrypt)
};

// The library with its global state set up; null when it cannot be loaded.
// Initialising is not finished here: the secret store's library installs
// its own secure memory when it starts later in the process.
GcryptFunctions *gcrypt()
{
    static GcryptFunctions functions;
    static std::once_flag once;
    static bool usable = false;
    std::call_once(once, [] { usable = functions.library.loaded() && functions.gcry_check_version(GCRYPT_VERSION); });
    return usable ? &functions : nullptr;
}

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
    GcryptFunctions *library = gcrypt();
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
