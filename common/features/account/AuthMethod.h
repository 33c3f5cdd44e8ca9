#pragma once

#include "common/core/utils/json/JsonRecord.h"

#include <QString>

namespace tanvex::common::account {

// How the user identifies in the sign-in flow. Serialized as the entry's name.
enum class AuthMethod { Phone, Email };

TANVEX_JSON_ENUM(AuthMethod, {Phone, "Phone"}, {Email, "Email"})

// "phone" or "email".
[[nodiscard]] QString id(AuthMethod method);
// The entry's name, "Phone" or "Email" (text forms of the records that hold one).
[[nodiscard]] QString toString(AuthMethod method);

} // namespace tanvex::common::account
