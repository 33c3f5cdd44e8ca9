#pragma once

#include "common/core/coroutines/Task.h"

namespace tanvex::common::account {

// What the account repository reads of the remote configuration: the "white" flag, the
// automatic-registration switch and the wait for the configuration's initial set-up.
class AccountRemoteConfig {
public:
    virtual ~AccountRemoteConfig() = default;
    virtual coroutines::Task<bool> isWhite() = 0;
    virtual coroutines::Task<bool> isAutoRegistrationEnabled() = 0;
    virtual coroutines::Task<void> awaitInitialSetup() = 0;
};

} // namespace tanvex::common::account
