/*
 * Checks an Ed25519 signature through OpenSSL's one-shot verify call, with any failure along the
 * way reported as false.
 */
#include "platform/updater/Ed25519.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>

namespace tanvex::platform::updater {

bool verifyEd25519(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature)
{
    // Refuses wrong sizes before OpenSSL reads the buffers.
    if (publicKey.size() != 32 || signature.size() != 64) {
        return false;
    }
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>
        key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                        reinterpret_cast<const unsigned char*>(publicKey.constData()),
                                        static_cast<std::size_t>(publicKey.size())),
            &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The digest stays null because Ed25519 does its own hashing. Comparing with 1 matters, as
    // OpenSSL can return negative values on errors.
    bool ok = key && ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
              EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                               static_cast<std::size_t>(signature.size()),
                               reinterpret_cast<const unsigned char*>(message.constData()),
                               static_cast<std::size_t>(message.size())) == 1;
    // Empties this thread's OpenSSL error queue, so a failed check leaves no entries for later
    // calls to misread.
    ERR_clear_error();
    return ok;
}

} // namespace tanvex::platform::updater
