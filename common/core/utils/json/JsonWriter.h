#pragma once

#include "common/core/utils/json/JsonValue.h"

#include <QByteArray>
#include <QString>

namespace tanvex::common::json {

// Compact JSON text (no spaces or line breaks) as UTF-8. Strings escape '"', '\\' and control
// characters (short escapes where JSON has one, \u00XX otherwise); "/" and non-ASCII characters
// are written as they are. Literals are written verbatim.
[[nodiscard]] QByteArray write(const JsonValue& value);
[[nodiscard]] QString writeString(const JsonValue& value);

} // namespace tanvex::common::json
