#pragma once

#include "common/core/result/Error.h"
#include "common/core/utils/json/JsonValue.h"

#include <QByteArrayView>
#include <QStringView>

namespace tanvex::common::json {

// Deepest nesting of arrays and objects that parse accepts.
inline constexpr int kMaxJsonDepth = 512;

// Reads one JSON value, leniently as the system's JSON format wants:
// - string values and object keys may stand without quotes. A bare token (a run of characters
//   other than whitespace, control characters, quotes and {}[]:,) reads as null when it is null, as a literal when it
//   is true, false or a JSON number, and as a string otherwise;
// - everything else is strict: no comments, no trailing commas, nothing but whitespace after the
//   value, only JSON escapes, at most kMaxJsonDepth levels of nesting.
// Raw control characters inside quoted strings are kept; invalid UTF-8 and unpaired surrogate
// escapes become U+FFFD. Failures are ErrorKind::Json and name the byte offset, as in
// "Unexpected JSON token at offset 17: expected ':' but found '}'".
[[nodiscard]] Result<JsonValue> parse(QByteArrayView utf8);
// The same for UTF-16 text; offsets then count the bytes of its UTF-8 form.
[[nodiscard]] Result<JsonValue> parse(QStringView text);

} // namespace tanvex::common::json
