#pragma once

#include "common/features/servers/model/AccountInterim.h"
#include "common/features/vpn/model/VPNState.h"

#include <optional>

namespace tanvex::common::vpn {

// The facts remote banner and menu conditions are evaluated against.
struct BannerConditionInputs {
    std::optional<servers::AccountModel> account;
    VPNState connection;

    bool operator==(const BannerConditionInputs&) const = default;
};

} // namespace tanvex::common::vpn
