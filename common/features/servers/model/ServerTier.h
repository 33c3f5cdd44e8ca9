#pragma once

#include "common/features/account/AccessTier.h"
#include "common/features/account/AccountModel.h"

#include <QString>

#include <optional>

namespace tanvex::common::servers {

using account::AccessTier;

// A server's tier, in declaration order: General (score 1), Vip (score 2).
enum class ServerTier { General, Vip };

// "General", "Vip" (also the text form).
[[nodiscard]] QString tierKey(ServerTier tier);
[[nodiscard]] qint32 tierScore(ServerTier tier);
// Vip gives General, General none.
[[nodiscard]] std::optional<ServerTier> lowerTier(ServerTier tier);
[[nodiscard]] AccessTier asAccessTier(ServerTier tier);
// The tier whose key equals `key` exactly; General otherwise and for no key.
[[nodiscard]] ServerTier parseKey(const std::optional<QString>& key);

} // namespace tanvex::common::servers
