/*
 * Builds an identity, installs it for the whole process and returns it for tests that pass it on.
 */
#include "app/ui/main/pop_ups/testing/PopUpsTesting.h"

namespace tanvex::app::testing {

std::shared_ptr<const PlatformIdentity> useIdentity(common::utils::Platform platform, bool tv)
{
    auto identity = std::make_shared<const PlatformIdentity>(platform, tv);
    common::utils::setIdentity(identity);
    return identity;
}

} // namespace tanvex::app::testing
