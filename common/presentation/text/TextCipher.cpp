/*
 * Deciphers a text bundle with OpenSSL's EVP interface, in one pass over a buffer in memory. Sizes
 * are checked first, so the later failures come from OpenSSL itself.
 */
#include "common/presentation/text/TextCipher.h"

#include <openssl/evp.h>

#include <memory>

namespace tanvex::common::presentation {

Result<QByteArray> AesCbcTextCipher::decipher(const QByteArray& cipherText, const QByteArray& key) const
{
    const EVP_CIPHER* cipher = nullptr;
    // The key length alone selects the AES variant.
    switch (key.size()) {
    case 16: cipher = EVP_aes_128_cbc(); break;
    case 24: cipher = EVP_aes_192_cbc(); break;
    case 32: cipher = EVP_aes_256_cbc(); break;
    default:
        return failure(ErrorKind::Crypto,
                       QStringLiteral("The text bundle key has %1 bytes; AES needs 16, 24 or 32").arg(key.size()));
    }
    constexpr int ivSize = 16;
    // PKCS#7 padding adds at least one byte, so even an empty text has one block: 32 bytes with
    // the vector is the minimum. 48 bytes pass with a body of 32; 20 are rejected.
    if (cipherText.size() < ivSize + 16 || (cipherText.size() - ivSize) % 16 != 0) {
        return failure(ErrorKind::Crypto, QStringLiteral("The text bundle is not AES-CBC data"));
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    const auto* iv = reinterpret_cast<const unsigned char*>(cipherText.constData());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), cipher, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                                   iv) != 1) {
        return failure(ErrorKind::Crypto, QStringLiteral("The text bundle cipher could not be set up"));
    }
    const int bodySize = static_cast<int>(cipherText.size()) - ivSize;
    // The extra block is the spare room EVP_DecryptUpdate may ask for beyond the input size.
    QByteArray plain(bodySize + 16, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    if (EVP_DecryptUpdate(ctx.get(), out, &written, iv + ivSize, bodySize) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out + written, &finalWritten) != 1) {
        return failure(ErrorKind::Crypto,
                       QStringLiteral("The text bundle could not be deciphered (wrong key or damaged data)"));
    }
    // For a text of 20 bytes the body is 32: 16 are written by the update and 4 by the final call,
    // so 20 remain.
    plain.resize(written + finalWritten);
    return plain;
}

} // namespace tanvex::common::presentation
