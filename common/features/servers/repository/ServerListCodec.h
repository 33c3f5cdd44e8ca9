#pragma once

#include "common/core/result/Error.h"
#include "common/features/servers/repository/CryptoProvider.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tanvex::common::servers {

// Standard Base64 with padding, nothing else (no line breaks, blanks or other characters).
[[nodiscard]] Result<QByteArray> decodeBase64Padded(QByteArrayView text);
// The server-list key: exactly 22 characters of standard Base64 without padding, encoding
// 16 bytes (the unused low bits of the last character zero).
[[nodiscard]] Result<QByteArray> decodeServerListKey(QStringView key);
// The plain bytes of a reply body: Base64 of a 16-byte IV followed by the AES-128-CBC cipher text.
[[nodiscard]] Result<QByteArray> decipherServerList(const CryptoProvider& crypto, QByteArrayView body, QStringView key);

} // namespace tanvex::common::servers
