#pragma once

// Interim interface of the account repository, reduced to what the catalogue reads, until the
// account's own interface lands.

#include "common/core/cache/settings/ReadSettingsProperty.h"
#include "common/features/servers/model/AccountInterim.h"

#include <optional>

namespace tanvex::common::servers {

class AccountRepository {
public:
    virtual ~AccountRepository() = default;
    [[nodiscard]] virtual settings::ReadSettingsPropertyPtr<AccessTier> accessTier() const = 0;
    [[nodiscard]] virtual settings::ReadSettingsPropertyPtr<std::optional<AccountModel>> account() const = 0;
};

} // namespace tanvex::common::servers
