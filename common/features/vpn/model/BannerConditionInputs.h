#pragma once

#include "common/features/account/AccountModel.h"
#include "common/features/vpn/model/VPNState.h"

#include <optional>

namespace tanvex::common::vpn {

// The facts remote banner and menu conditions are evaluated against.
struct BannerConditionInputs {
    // Null when no account is signed in; compared by identity (accounts have no value equality).
    account::AccountModelPtr account;
    VPNState connection;

    bool operator==(const BannerConditionInputs&) const = default;
};

} // namespace tanvex::common::vpn
