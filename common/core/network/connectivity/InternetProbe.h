#pragma once

#include "common/core/coroutines/Flow.h"
#include "common/core/coroutines/Task.h"

#include <memory>
#include <variant>

namespace tanvex::common::network {

// Does the internet answer right now? Answers within a bounded time and never fails on
// network errors.
class InternetProbe {
public:
    virtual ~InternetProbe() = default;

    // Events meaning that the internet answered after a check had given up (each counts as
    // the internet reached). The implementations of this system give the empty stream.
    [[nodiscard]] virtual coroutines::Flow<std::monostate> lateAnswers() const = 0;
    [[nodiscard]] virtual coroutines::Task<bool> check() = 0;

    // The fixed instance that always answers no at once.
    [[nodiscard]] static std::shared_ptr<InternetProbe> stub();
};

} // namespace tanvex::common::network
