#pragma once

#include "common/core/coroutines/Task.h"

namespace tanvex::common::utils {

// Start-up work that needs the network; all of them run together once a network is there.
class StartUpTask {
public:
    virtual ~StartUpTask() = default;
    virtual coroutines::Task<void> execute() = 0;
};

// Synchronous start-up work that must be done before the UI may go on; run in order.
class ImmediateStartUpTask {
public:
    virtual ~ImmediateStartUpTask() = default;
    virtual void execute() = 0;
};

} // namespace tanvex::common::utils
