#pragma once

#include <QString>

// Minimal private forms of the app base's identifier helpers, until the shared utilities exist.
namespace tanvex::common::network::detail {

// 30 upper-case hexadecimal characters of a new random UUID.
[[nodiscard]] QString compactUUID();
// Every "<*>" replaced by one and the same random prefix (1 to 29 characters) of a new
// compactUUID; text without "<*>" is returned unchanged.
[[nodiscard]] QString replaceWildcards(const QString& text);

} // namespace tanvex::common::network::detail
