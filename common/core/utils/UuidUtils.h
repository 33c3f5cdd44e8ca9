#pragma once

#include <QString>

namespace tanvex::common::utils {

// A new random UUID: 36 characters, upper-case hexadecimal in groups 8-4-4-4-12.
[[nodiscard]] QString fullUUID();
// A new fullUUID without its dashes, cut to 30 characters.
[[nodiscard]] QString compactUUID();
// Every "<*>" replaced by one and the same fresh random label (the first 1 to 29 characters of a
// new compactUUID); text without "<*>" is returned unchanged.
[[nodiscard]] QString replaceWildcards(const QString& text);

} // namespace tanvex::common::utils
