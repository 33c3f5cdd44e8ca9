#pragma once

#include <QByteArray>

namespace tanvex::platform::updater {

// True when `signature` (64 bytes) is a valid Ed25519 signature of `message` under the raw
// 32-byte `publicKey`.
[[nodiscard]] bool verifyEd25519(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature);

} // namespace tanvex::platform::updater
