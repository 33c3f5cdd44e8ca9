/*
 * Picks the launch splash: a stored check decides, and without one CN is chosen exactly when
 * hasWhiteLogic is false.
 */
#include "app/navigation/screen/args/SplashArgs.h"

namespace tanvex::app::navigation {

std::shared_ptr<const SplashArgs> initialSplash(std::optional<bool> passedCnCheck, bool hasWhiteLogic)
{
    if (passedCnCheck.value_or(!hasWhiteLogic)) {
        return CNSplashArgs::instance();
    }
    return WWSplashArgs::instance();
}

} // namespace tanvex::app::navigation
