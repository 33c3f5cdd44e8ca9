#pragma once

#include <QString>

namespace tanvex::common::utils {

// The stored file name of the bundle resource with the key `name`: one character for each
// character of the key. Letters and digits are rotated, "_" and "-" stay, anything else
// becomes "_", so a stored name is always a plain file name (never "/", "\\" or "..").
[[nodiscard]] QString resourceFileName(const QString& name);

} // namespace tanvex::common::utils
