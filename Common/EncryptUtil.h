#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>

// The layered text ciphers that open the built-in host list, and small
// JSON and byte helpers. Stateless; callable from any thread.
class EncryptUtil {
public:
    // CAST inside, AES outside; null when the outer layer fails.
    static QString encryptAES(const QString &text, const QString &key);
    // The inverse; a layer that fails passes its input on unchanged.
    static QString decryptAES(const QString &text, const QString &key);
    // MD5-prefixed DES inside, AES outside. The key text is Base64 of at
    // least 16 bytes (DES key, then IV); null when it is not, or when the
    // DES output would not fit in 1024 bytes.
    static QString encryptUseDES(const QString &text, const QString &key);
    static QString decryptUseDES(const QString &text, const QString &key);

    static QString dictionaryToJson(const QVariantMap &dictionary);
    // Null for a null text or one that is not valid JSON.
    static QVariant dictionaryWithJsonString(const QString &text);
    // Decimal numbers of the first n bytes read as signed bytes, run together.
    static QString getDataStringWithLength(int n, const QByteArray &bytes);
};
