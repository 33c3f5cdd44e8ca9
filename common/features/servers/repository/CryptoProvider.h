#pragma once

#include "common/core/result/Error.h"

#include <QByteArray>
#include <QByteArrayView>

namespace tanvex::common::servers {

// The cryptographic primitives the catalogue needs.
class CryptoProvider {
public:
    virtual ~CryptoProvider() = default;
    // AES-128-CBC with PKCS#7 padding; a Crypto error for a key or IV of the wrong size, a
    // cipher text that is not whole blocks, or bad padding. Safe on any thread.
    [[nodiscard]] virtual Result<QByteArray> aesCbcDecrypt(QByteArrayView key, QByteArrayView iv,
                                                           QByteArrayView cipherText) const = 0;
};

// CryptoProvider over OpenSSL EVP.
class OpenSslCryptoProvider final : public CryptoProvider {
public:
    [[nodiscard]] Result<QByteArray> aesCbcDecrypt(QByteArrayView key, QByteArrayView iv,
                                                   QByteArrayView cipherText) const override;
};

} // namespace tanvex::common::servers
