#include "common/features/servers/repository/CryptoProvider.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>

namespace tanvex::common::servers {

namespace {
struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
constexpr qsizetype kBlock = 16;

// A failed call leaves an error queue in the calling thread's OpenSSL state; clear it and free
// that state, so no pool thread keeps it (or leaks it at exit).
std::unexpected<Error> cryptoFailure(const QString& message)
{
    ERR_clear_error();
    OPENSSL_thread_stop();
    return failure(ErrorKind::Crypto, message);
}
} // namespace

Result<QByteArray> OpenSslCryptoProvider::aesCbcDecrypt(QByteArrayView key, QByteArrayView iv,
                                                        QByteArrayView cipherText) const
{
    if (key.size() != 16 || iv.size() != kBlock) {
        return failure(ErrorKind::Crypto, QStringLiteral("AES-128-CBC needs a 16-byte key and IV"));
    }
    if (cipherText.isEmpty() || cipherText.size() % kBlock != 0) {
        return failure(ErrorKind::Crypto, QStringLiteral("Cipher text is not a whole number of blocks"));
    }
    std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                           reinterpret_cast<const unsigned char*>(iv.data())) != 1) {
        return cryptoFailure(QStringLiteral("Cannot set up AES-128-CBC"));
    }
    QByteArray plain(cipherText.size(), Qt::Uninitialized);
    int written = 0;
    if (EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &written,
                          reinterpret_cast<const unsigned char*>(cipherText.data()), int(cipherText.size())) != 1) {
        ctx.reset();
        return cryptoFailure(QStringLiteral("Cannot decipher the data"));
    }
    int tail = 0;
    if (EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + written, &tail) != 1) {
        ctx.reset();
        return cryptoFailure(QStringLiteral("Bad padding: wrong key or damaged data"));
    }
    plain.truncate(written + tail);
    return plain;
}

} // namespace tanvex::common::servers
