#pragma once

#include "common/core/coroutines/StateFlow.h"

namespace tanvex::common::support {

// Whether the support desk is set up and knows the user: false until the support initializer
// marks it, then true for the rest of the process. One shared instance.
class SupportReadiness {
public:
    // Returns once the latch is ready (at once when it already is).
    [[nodiscard]] coroutines::Task<void> await() const;
    void markReady() { m_ready.setValue(true); }
    [[nodiscard]] bool isReady() const { return m_ready.value(); }
    [[nodiscard]] coroutines::StateFlow<bool> state() const { return m_ready.asStateFlow(); }

private:
    coroutines::MutableStateFlow<bool> m_ready{false};
};

} // namespace tanvex::common::support
