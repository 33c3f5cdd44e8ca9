#pragma once

#include "common/core/coroutines/StateFlow.h"

namespace tanvex::common::remote_config {

// The native software updater.
class MacAppUpdateHelper {
public:
    virtual ~MacAppUpdateHelper() = default;
    // False until an update has been downloaded and is ready to install.
    [[nodiscard]] virtual coroutines::StateFlow<bool> updateReady() const = 0;
    virtual void startDownloadingIfNotInProgress() = 0;
    virtual void update() = 0;
};

} // namespace tanvex::common::remote_config
