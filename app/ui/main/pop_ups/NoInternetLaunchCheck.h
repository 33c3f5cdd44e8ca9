#pragma once

namespace tanvex::app {

// Whether this process has already seen the no-internet check through to a recovery; the
// registry keeps one, so a later root does not run the check again.
struct NoInternetLaunchCheck {
    bool done = false;
};

} // namespace tanvex::app
