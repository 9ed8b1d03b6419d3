#include "platform/core/Crypto.h"

#include "platform/core/LazyLibrary.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace Crypto {
namespace {

// OpenSSL's libcrypto, loaded with the first cipher or digest.
struct OpensslFunctions {
    LazyLibrary library{"crypto", 3};
    TAVORAN_LAZY_FUNCTION(library, EVP_CIPHER_CTX_free)
    TAVORAN_LAZY_FUNCTION(library, EVP_CIPHER_CTX_new)
    TAVORAN_LAZY_FUNCTION(library, EVP_CIPHER_fetch)
    TAVORAN_LAZY_FUNCTION(library, EVP_CIPHER_free)
    TAVORAN_LAZY_FUNCTION(library, EVP_CIPHER_get_block_size)
    TAVORAN_LAZY_FUNCTION(library, EVP_CIPHER_get_iv_length)
    TAVORAN_LAZY_FUNCTION(library, EVP_CIPHER_get_key_length)
    TAVORAN_LAZY_FUNCTION(library, EVP_CipherFinal_ex)
    TAVORAN_LAZY_FUNCTION(library, EVP_CipherInit_ex)
    TAVORAN_LAZY_FUNCTION(library, EVP_CipherUpdate)
    TAVORAN_LAZY_FUNCTION(library, EVP_Digest)
    TAVORAN_LAZY_FUNCTION(library, EVP_aes_128_cbc)
    TAVORAN_LAZY_FUNCTION(library, EVP_cast5_cbc)
    TAVORAN_LAZY_FUNCTION(library, EVP_des_cbc)
    TAVORAN_LAZY_FUNCTION(library, EVP_md5)
    TAVORAN_LAZY_FUNCTION(library, OSSL_PROVIDER_load)
    TAVORAN_LAZY_FUNCTION(library, OSSL_PROVIDER_unload)
};

OpensslFunctions &openssl()
{
    static OpensslFunctions functions;
    return functions;
}

// CAST and DES live in OpenSSL 3's legacy provider, loaded when first asked
// for: loading it costs start-up, which needs only AES.
void loadLegacyProvider()
{
    static std::once_flag once;
    std::call_once(once, [] {
        static OSSL_PROVIDER *legacy = openssl().OSSL_PROVIDER_load(nullptr, "legacy");
        static OSSL_PROVIDER *standard = openssl().OSSL_PROVIDER_load(nullptr, "default");
        // Runs before OpenSSL's own clean-up, which loading registered first.
        std::atexit([] {
            openssl().OSSL_PROVIDER_unload(standard);
            openssl().OSSL_PROVIDER_unload(legacy);
        });
    });
}

const EVP_CIPHER *evpCipher(Cipher cipher)
{
    switch (cipher) {
    case Cipher::Aes128:
        return openssl().EVP_aes_128_cbc();
    case Cipher::Cast128:
        return openssl().EVP_cast5_cbc();
    case Cipher::Des:
        return openssl().EVP_des_cbc();
    }
    return nullptr;
}

}  // namespace

void prepare(Cipher cipher)
{
    if (!openssl().library.loaded())
        return;
    if (cipher != Cipher::Aes128)
        loadLegacyProvider();
    static const char *const names[] = {"AES-128-CBC", "CAST5-CBC", "DES-CBC"};
    if (EVP_CIPHER *fetched = openssl().EVP_CIPHER_fetch(nullptr, names[int(cipher)], nullptr))
        openssl().EVP_CIPHER_free(fetched);
}

std::optional<QByteArray> cbc(Cipher cipher, Direction direction, const QByteArray &key,
                              const QByteArray &iv, const QByteArray &data)
{
    if (!openssl().library.loaded())
        return std::nullopt;
    if (cipher != Cipher::Aes128)
        loadLegacyProvider();
    const EVP_CIPHER *evp = evpCipher(cipher);
    if (!evp || key.size() != openssl().EVP_CIPHER_get_key_length(evp)
        || iv.size() != openssl().EVP_CIPHER_get_iv_length(evp))
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&::EVP_CIPHER_CTX_free)> ctx(openssl().EVP_CIPHER_CTX_new(),
                                                                         openssl().EVP_CIPHER_CTX_free);
    if (!ctx)
        return std::nullopt;
    const int encrypt = direction == Direction::Encrypt ? 1 : 0;
    if (openssl().EVP_CipherInit_ex(ctx.get(), evp, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                          reinterpret_cast<const unsigned char *>(iv.constData()), encrypt) != 1)
        return std::nullopt;
    QByteArray out(data.size() + openssl().EVP_CIPHER_get_block_size(evp), Qt::Uninitialized);
    int written = 0;
    int last = 0;
    if (openssl().EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &written,
                         reinterpret_cast<const unsigned char *>(data.constData()), int(data.size())) != 1)
        return std::nullopt;
    if (openssl().EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + written, &last) != 1)
        return std::nullopt;
    out.resize(written + last);
    return out;
}

QByteArray md5(const QByteArray &data)
{
    if (!openssl().library.loaded())
        return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    openssl().EVP_Digest(data.constData(), size_t(data.size()), digest, &length, openssl().EVP_md5(), nullptr);
    return QByteArray(reinterpret_cast<const char *>(digest), int(length));
}

}  // namespace Crypto
