#pragma once

#include "common/core/coroutines/StateFlow.h"
#include "common/core/remote_config/model/DomainModels.h"

#include <optional>

namespace tanvex::common::remote_config {

// The in-app update on offer and the user's request to install it.
class AppUpdateManager {
public:
    virtual ~AppUpdateManager() = default;
    // The offer to show now; none at first.
    [[nodiscard]] virtual coroutines::StateFlow<std::optional<InAppUpdateModel>> inAppUpdate() const = 0;
    virtual void handleUpdate() = 0;
};

} // namespace tanvex::common::remote_config
