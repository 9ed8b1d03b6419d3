#include "platform/core/Crypto.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace Crypto {
namespace {

// CAST and DES live in OpenSSL 3's legacy provider, loaded when first asked
// for: loading it costs start-up, which needs only AES.
void loadLegacyProvider()
{
    static std::once_flag once;
    std::call_once(once, [] {
        static OSSL_PROVIDER *legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        static OSSL_PROVIDER *standard = OSSL_PROVIDER_load(nullptr, "default");
        // Runs before OpenSSL's own clean-up, which loading registered first.
        std::atexit([] {
            OSSL_PROVIDER_unload(standard);
            OSSL_PROVIDER_unload(legacy);
        });
    });
}

const EVP_CIPHER *evpCipher(Cipher cipher)
{
    switch (cipher) {
    case Cipher::Aes128:
        return EVP_aes_128_cbc();
    case Cipher::Cast128:
        return EVP_cast5_cbc();
    case Cipher::Des:
        return EVP_des_cbc();
    }
    return nullptr;
}

}  // namespace

void prepareAes()
{
    if (EVP_CIPHER *aes = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr))
        EVP_CIPHER_free(aes);
}

std::optional<QByteArray> cbc(Cipher cipher, Direction direction, const QByteArray &key,
                              const QByteArray &iv, const QByteArray &data)
{
    if (cipher != Cipher::Aes128)
        loadLegacyProvider();
    const EVP_CIPHER *evp = evpCipher(cipher);
    if (!evp || key.size() != EVP_CIPHER_get_key_length(evp) || iv.size() != EVP_CIPHER_get_iv_length(evp))
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    if (!ctx)
        return std::nullopt;
    const int encrypt = direction == Direction::Encrypt ? 1 : 0;
    if (EVP_CipherInit_ex(ctx.get(), evp, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                          reinterpret_cast<const unsigned char *>(iv.constData()), encrypt) != 1)
        return std::nullopt;
    QByteArray out(data.size() + EVP_CIPHER_get_block_size(evp), Qt::Uninitialized);
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &written,
                         reinterpret_cast<const unsigned char *>(data.constData()), int(data.size())) != 1)
        return std::nullopt;
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + written, &last) != 1)
        return std::nullopt;
    out.resize(written + last);
    return out;
}

QByteArray md5(const QByteArray &data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data.constData(), size_t(data.size()), digest, &length, EVP_md5(), nullptr);
    return QByteArray(reinterpret_cast<const char *>(digest), int(length));
}

}  // namespace Crypto
