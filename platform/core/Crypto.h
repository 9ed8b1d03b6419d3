#pragma once
#include <QByteArray>
#include <optional>

// The system's block ciphers (CBC mode, PKCS7 padding) and digests.
namespace Crypto {

enum class Cipher { Aes128, Cast128, Des };
enum class Direction { Encrypt, Decrypt };

// Key and IV must have the cipher's sizes (16/16, 16/8, 8/8 bytes);
// nullopt when they do not or the cipher reports an error (bad padding).
std::optional<QByteArray> cbc(Cipher cipher, Direction direction, const QByteArray &key,
                              const QByteArray &iv, const QByteArray &data);

QByteArray md5(const QByteArray &data);

}  // namespace Crypto
