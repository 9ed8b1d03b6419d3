// Known answers were computed with the openssl command line, not with this code.
#include "Common/Common.h"
#include "Common/EncryptUtil.h"
#include "platform/core/Crypto.h"

#include <gtest/gtest.h>

namespace {
const QString hostListKey = QStringLiteral("Hd7QwKc2RzJp9VbNe3TxUg==");
// Base64 of "ABCDEFGH" (DES key) + "12345678" (DES IV).
const QString desPairKey = QStringLiteral("QUJDREVGR0gxMjM0NTY3OA==");
}  // namespace

TEST(EncryptUtil, LayeredAesCipherMatchesKnownAnswerAndRoundTrips)
{
    // The fixed answer pins the format itself; a round trip alone would also pass if both
    // directions changed together.
    EXPECT_EQ(EncryptUtil::encryptAES(QStringLiteral("127.0.0.1"), hostListKey),
              QStringLiteral("plEC237nIkkhvCxHwPteyxL42XYSiabU6Oo47vC1qt0="));
    // Covers no text, plain ASCII, multi-byte characters and a text far longer than one block.
    // QString treats null and empty as equal, so the first case accepts either.
    for (const QString &text : {QString(), QStringLiteral("127.0.0.1,10.0.0.2"), QStringLiteral("中文 text ✓"),
                                QString(3000, QLatin1Char('x'))}) {
        EXPECT_EQ(EncryptUtil::decryptAES(EncryptUtil::encryptAES(text, hostListKey), hostListKey), text);
    }
}

TEST(EncryptUtil, KeysShareTheirFirstSixteenBytesAndShortKeysAreZeroFilled)
{
    const QString text = QStringLiteral("hosts");
    // The first key has 19 bytes, and its last three, "XYZ", make no difference.
    EXPECT_EQ(EncryptUtil::encryptAES(text, QStringLiteral("0123456789abcdefXYZ")),
              EncryptUtil::encryptAES(text, QStringLiteral("0123456789abcdef")));
    const QString shortKey = QStringLiteral("k");
    EXPECT_EQ(EncryptUtil::decryptAES(EncryptUtil::encryptAES(text, shortKey), shortKey), text);
    EXPECT_NE(EncryptUtil::encryptAES(text, shortKey), EncryptUtil::encryptAES(text, hostListKey));
}

TEST(EncryptUtil, DecryptingAPlainTextHandsItBack)
{
    // Input that is not a cipher text comes back unchanged, not null, so a caller cannot detect
    // failure by testing for null.
    EXPECT_EQ(EncryptUtil::decryptAES(QStringLiteral("127.0.0.1"), hostListKey), QStringLiteral("127.0.0.1"));
}

TEST(EncryptUtil, DesPairMatchesKnownAnswerRoundTripsAndRefusesBadKeysAndLongTexts)
{
    EXPECT_EQ(EncryptUtil::encryptUseDES(QStringLiteral("hi"), desPairKey),
              QStringLiteral("08liZMFDbW0EbqQt7p1GuvpRt1KcmGEAF2TdP6G1ffoFqL3vDR1Hw4hGPehOUCgv"));
    for (const QString &text : {QString(), QStringLiteral("hi"), QStringLiteral("会员 1001")})
        EXPECT_EQ(EncryptUtil::decryptUseDES(EncryptUtil::encryptUseDES(text, desPairKey), desPairKey), text);

    // This key's Base64 holds 5 bytes, fewer than the 16 needed for a DES key and its IV. Both
    // directions then answer null, unlike decryptAES() above.
    EXPECT_TRUE(EncryptUtil::encryptUseDES(QStringLiteral("hi"), QStringLiteral("c2hvcnQ=")).isNull());
    EXPECT_TRUE(EncryptUtil::decryptUseDES(QStringLiteral("anything"), QStringLiteral("c2hvcnQ=")).isNull());
    // 16 digest bytes + 1000 bytes pad to 1024: still fits; one more block does not.
    EXPECT_FALSE(EncryptUtil::encryptUseDES(QString(1000, QLatin1Char('a')), desPairKey).isEmpty());
    // 16 + 1008 is already 1024, and padding always adds at least one byte, so this would grow to
    // 1032.
    EXPECT_TRUE(EncryptUtil::encryptUseDES(QString(1008, QLatin1Char('a')), desPairKey).isNull());
}

TEST(EncryptUtil, JsonAndByteHelpers)
{
    // Each byte is written as a signed decimal with nothing between: 1, 2 and 0xff give "1", "2"
    // and "-1".
    EXPECT_EQ(EncryptUtil::getDataStringWithLength(3, QByteArray("\x01\x02\xff", 3)), QStringLiteral("12-1"));
    // The length decides how much is read, so zero gives an empty text even though a byte is
    // there.
    EXPECT_EQ(EncryptUtil::getDataStringWithLength(0, QByteArray("\x01", 1)), QString());
    EXPECT_FALSE(EncryptUtil::dictionaryWithJsonString(QString()).isValid());
    EXPECT_FALSE(EncryptUtil::dictionaryWithJsonString(QStringLiteral("{oops")).isValid());
    const QVariantMap map{{QStringLiteral("flag"), 1}};
    // The number may return from JSON as another numeric type; QVariant compares numbers by value,
    // so the maps still match.
    EXPECT_EQ(EncryptUtil::dictionaryWithJsonString(EncryptUtil::dictionaryToJson(map)).toMap(), map);
}

TEST(CommonCiphers, DesDigestAndDesWithKeyAsIvMatchKnownAnswers)
{
    EXPECT_EQ(Common::encryptUseDES(QStringLiteral("10.20.30.40"), QStringLiteral("Qr4%pZt!")),
              QStringLiteral("aD+eXySJ64IcAjRHn/pFCA=="));
    EXPECT_EQ(Common::decryptUseDES(QStringLiteral("aD+eXySJ64IcAjRHn/pFCA=="), QStringLiteral("Qr4%pZt!")),
              QStringLiteral("10.20.30.40"));
    // The middle argument picks the direction: 0 enciphers to Base64 and 1 deciphers from it.
    EXPECT_EQ(Common::encryptWithContent(QStringLiteral("hello"), 0, QStringLiteral("abcdefgh")),
              QStringLiteral("DGOaHDNuRm8="));
    EXPECT_EQ(Common::encryptWithContent(QStringLiteral("DGOaHDNuRm8="), 1, QStringLiteral("abcdefgh")),
              QStringLiteral("hello"));
    // The text is not ASCII, so the digest also pins the encoding it is hashed in.
    EXPECT_EQ(Common::md5(QStringLiteral("会员")), QStringLiteral("4d9dd5e4987503f3e84976a233398d5a"));

    // This decodes to 10 bytes, which is not a whole number of 8-byte DES blocks, so the answer is
    // null.
    EXPECT_TRUE(Common::decryptUseDES(QStringLiteral("bm90IGNpcGhlcg=="), QStringLiteral("Qr4%pZt!")).isNull());
    // The padded text may take up to 1024 bytes. 1023 characters pad to exactly that, while 1024
    // need another block. No digest is put in front here, so more text fits than with the key
    // pair.
    EXPECT_TRUE(Common::encryptUseDES(QString(1024, QLatin1Char('a')), QStringLiteral("Qr4%pZt!")).isNull());
    EXPECT_FALSE(Common::encryptUseDES(QString(1023, QLatin1Char('a')), QStringLiteral("Qr4%pZt!")).isNull());
}

TEST(CommonCiphers, TheOlderCiphersStillWorkAfterAesWasUsedFirst)
{
    // AES needs none of the older ciphers' provider; asking for DES later loads it.
    EXPECT_EQ(EncryptUtil::decryptAES(EncryptUtil::encryptAES(QStringLiteral("127.0.0.1"), hostListKey), hostListKey),
              QStringLiteral("127.0.0.1"));
    // The expected texts are those of the test above; what matters here is that AES has run first.
    EXPECT_EQ(Common::encryptUseDES(QStringLiteral("10.20.30.40"), QStringLiteral("Qr4%pZt!")),
              QStringLiteral("aD+eXySJ64IcAjRHn/pFCA=="));
    EXPECT_EQ(Common::encryptWithContent(QStringLiteral("hello"), 0, QStringLiteral("abcdefgh")),
              QStringLiteral("DGOaHDNuRm8="));
}

TEST(Crypto, PaddingIsCheckedAndAWeakDesKeyStillWorks)
{
    const QByteArray key = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const QByteArray iv = QByteArray::fromHex("0f0e0d0c0b0a09080706050403020100");
    // Gives the unpadded bytes, or nullopt when the input or its padding is refused.
    const auto decrypt = [&](const char *base64) {
        return Crypto::cbc(Crypto::Cipher::Aes128, Crypto::Direction::Decrypt, key, iv, QByteArray::fromBase64(base64));
    };
    // Blocks enciphered without padding: ending in "\x02\x02", in "o\x02", in "p", in "o\x00".
    EXPECT_EQ(decrypt("wH/8wluU+FeA9UR14uWm5Q=="), QByteArray("abcdefghijklmn"));
    // The last byte claims two bytes of padding, but the one before it is "o", so checking only
    // the last byte would wrongly accept this block.
    EXPECT_EQ(decrypt("Vj+NcZetDFsHqoVYsgSqnQ=="), std::nullopt);
    // "p" is 112, more than a 16-byte block can hold as padding.
    EXPECT_EQ(decrypt("mYSr+2m9KpnWYFZ7jzSOYQ=="), std::nullopt);
    // Zero is refused as well, since padding is at least one byte long.
    EXPECT_EQ(decrypt("tcrGpJ8tBlTNmQ1SsZadfA=="), std::nullopt);
    // Padded cipher text has at least one block, so empty input is an error and not an empty text.
    EXPECT_EQ(decrypt(""), std::nullopt);
    EXPECT_EQ(decrypt("mYSr+2m9KpnWYFZ7jzSO"), std::nullopt);  // not a whole block
    // AES-128 needs 16 key bytes; a key of 8 is refused, not filled up.
    EXPECT_EQ(Crypto::cbc(Crypto::Cipher::Aes128, Crypto::Direction::Encrypt, key.left(8), iv, "x"), std::nullopt);

    // Eight bytes of 0x01 form one of the known weak DES keys, which some libraries reject.
    const QByteArray weak(8, '\x01');
    const auto enciphered = Crypto::cbc(Crypto::Cipher::Des, Crypto::Direction::Encrypt, weak, "12345678", "weak key");
    // The lines below dereference the result, so the test has to stop here if there is none.
    ASSERT_TRUE(enciphered);
    // The 8-byte text fills its block, so padding adds a second one and the cipher text is 16
    // bytes long.
    EXPECT_EQ(enciphered->toBase64(), QByteArray("sOG7RvUJM/fwuBwFLGvREQ=="));
    EXPECT_EQ(Crypto::cbc(Crypto::Cipher::Des, Crypto::Direction::Decrypt, weak, "12345678", *enciphered),
              QByteArray("weak key"));
}
