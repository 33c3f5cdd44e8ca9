#pragma once

#include "common/core/coroutines/Sync.h"
#include "common/core/coroutines/Task.h"

namespace tanvex::app::root {

// A process-wide one-time signal: closed from its first use until the start-up has run the
// immediate start-up tasks, then open for the rest of the process. Main thread (the kit's
// coroutines resume where they were launched).
class StartUpGate {
public:
    // Opens the gate; later calls do nothing (the start-up alone calls it).
    static void complete();
    [[nodiscard]] static bool isOpen();
    // Returns once the gate is open (at once when it is).
    [[nodiscard]] static common::coroutines::Task<void> await();

private:
    [[nodiscard]] static const common::coroutines::CompletableSignal& signal();
};

} // namespace tanvex::app::root
