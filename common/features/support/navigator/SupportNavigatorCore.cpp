/*
 * Hands out the one shared core that shows nothing, created on the first call.
 */
#include "common/features/support/navigator/SupportNavigatorCore.h"

namespace tanvex::common::support {

std::shared_ptr<SupportNavigatorCore::Stub> SupportNavigatorCore::Stub::instance()
{
    static const auto stub = std::make_shared<Stub>();
    return stub;
}

} // namespace tanvex::common::support
