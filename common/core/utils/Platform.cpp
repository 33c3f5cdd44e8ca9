/*
 * Holds the identity and the platform derived from it in one mutex-guarded record. The platform is
 * kept from its first successful read, so a later setIdentity changes what identity() returns but
 * not platform().
 */
#include "common/core/utils/Platform.h"

#include <mutex>

namespace tanvex::common::utils {

namespace {
struct Globals {
    std::mutex lock;
    std::shared_ptr<const AppIdentity> identity;
    std::optional<Platform> platform;
};

Globals& globals()
{
    static Globals g;
    return g;
}
} // namespace

void setIdentity(std::shared_ptr<const AppIdentity> identity)
{
    std::lock_guard guard(globals().lock);
    globals().identity = std::move(identity);
}

std::shared_ptr<const AppIdentity> identityPtr()
{
    auto& g = globals();
    std::lock_guard guard(g.lock);
    if (!g.identity) {
        throw app::UninitializedPropertyError(QStringLiteral("identity"));
    }
    return g.identity;
}

// The reference does not keep the identity alive: it must not be used after setIdentity replaces
// the stored one. identityPtr() shares ownership instead.
const AppIdentity& identity()
{
    return *identityPtr();
}

Platform platform()
{
    auto& g = globals();
    std::lock_guard guard(g.lock);
    if (!g.platform) {
        if (!g.identity) {
            throw app::UninitializedPropertyError(QStringLiteral("identity"));
        }
        // Runs with the lock held, and std::mutex is not recursive, so an identity's platform()
        // must not call back into these functions.
        g.platform = g.identity->platform();
    }
    return *g.platform;
}

} // namespace tanvex::common::utils
