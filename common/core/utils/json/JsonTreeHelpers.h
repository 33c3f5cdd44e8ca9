#pragma once

#include "common/core/result/Error.h"
#include "common/core/utils/json/JsonValue.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace tanvex::common::json {

// Member readers over a JSON object. `object` must be an object for the two that return a
// Result; a member that is an object or an array fails them.

// The member `key` as a float parsed from its text ("2.5" and 2.5 both give 2.5; NaN and
// Infinity give those values); nothing when the member is missing, null or does not parse.
[[nodiscard]] Result<std::optional<float>> floatOrNull(const JsonValue& object, QStringView key);

// The member `key` as text: a string without its quotes, a number or Boolean as its JSON text;
// nothing when the member is missing or null.
[[nodiscard]] Result<std::optional<QString>> stringOrNull(const JsonValue& object, QStringView key);

// The member `key` when it is an object; nothing otherwise. Never fails.
[[nodiscard]] std::optional<JsonValue> jsonObjectOrNull(const JsonValue& object, QStringView key);

} // namespace tanvex::common::json
