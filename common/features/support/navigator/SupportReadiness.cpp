/*
 * Suspends each caller until the shared readiness flag holds true.
 */
#include "common/features/support/navigator/SupportReadiness.h"

namespace tanvex::common::support {

coroutines::Task<void> SupportReadiness::await() const
{
    co_await m_ready.waitUntil([](bool ready) { return ready; });
}

} // namespace tanvex::common::support
