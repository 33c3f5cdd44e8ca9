#pragma once

#include "common/core/utils/json/JsonRecord.h"

#include <QString>

#include <cstdint>

namespace tanvex::common::account {

// The access-tier scale shared by accounts and server records; values order by declaration.
enum class AccessTier { None, HasAccount, General, Vip };

TANVEX_JSON_ENUM(AccessTier, {None, "None"}, {HasAccount, "HasAccount"}, {General, "General"}, {Vip, "Vip"})

[[nodiscard]] constexpr std::int32_t score(AccessTier tier)
{
    switch (tier) {
    case AccessTier::None: return -1;
    case AccessTier::HasAccount: return 0;
    case AccessTier::General: return 1;
    case AccessTier::Vip: return 2;
    }
    return -1;
}

// Vip for 2..2147483646, General for 1, HasAccount for 0, None for everything else.
[[nodiscard]] constexpr AccessTier parseScore(std::int32_t value)
{
    if (value >= 2 && value <= 2147483646) {
        return AccessTier::Vip;
    }
    if (value == 1) {
        return AccessTier::General;
    }
    if (value == 0) {
        return AccessTier::HasAccount;
    }
    return AccessTier::None;
}

// The tier under the "white" configuration: None stays None, every other tier is General.
[[nodiscard]] constexpr AccessTier white(AccessTier tier)
{
    return tier == AccessTier::None ? AccessTier::None : AccessTier::General;
}

// The entry's name ("Vip").
[[nodiscard]] QString name(AccessTier tier);

} // namespace tanvex::common::account
