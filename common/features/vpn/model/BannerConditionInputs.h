#pragma once

#include "common/core/remote_config/condition/ConditionInputs.h"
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

// The same facts in the form the remote configuration's conditions read: the account's access
// tier and whether it was registered automatically (none without an account), and the state's
// kind, an Error with a cause other than FailedConnection counting as "another" error.
[[nodiscard]] remote_config::BannerConditionInputs toConditionInputs(const BannerConditionInputs& inputs);

} // namespace tanvex::common::vpn
