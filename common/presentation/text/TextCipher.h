#pragma once

#include "common/core/result/Error.h"

#include <QByteArray>

namespace tanvex::common::presentation {

// Deciphers the enciphered text bundles.
class TextCipher {
public:
    virtual ~TextCipher() = default;
    // `cipherText` is a 16-byte initialisation vector followed by AES-CBC ciphertext (PKCS#7
    // padding); `key` is 16, 24 or 32 bytes. A wrong key or damaged data is a Crypto failure.
    [[nodiscard]] virtual Result<QByteArray> decipher(const QByteArray& cipherText, const QByteArray& key) const = 0;
};

// AES-CBC through OpenSSL.
class AesCbcTextCipher final : public TextCipher {
public:
    [[nodiscard]] Result<QByteArray> decipher(const QByteArray& cipherText, const QByteArray& key) const override;
};

} // namespace tanvex::common::presentation
