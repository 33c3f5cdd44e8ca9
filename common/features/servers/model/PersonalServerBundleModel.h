#pragma once

#include "common/features/account/AccessTier.h"
#include "common/features/account/AccountModel.h"
#include "common/features/servers/model/ServerModel.h"

namespace tanvex::common::servers {

// A personal server paired with the account's record of it.
struct PersonalServerBundleModel {
    AccountModel::ServerPurchaseModel purchase;
    ServerModel model;

    bool operator==(const PersonalServerBundleModel&) const = default;
};

} // namespace tanvex::common::servers
