/*
 * Holds one process-wide bundle description behind a mutex. Readers get copies, so a later
 * setMainBundle does not change what they already hold.
 */
#include "common/core/utils/MainBundle.h"

#include <mutex>

namespace tanvex::common::utils {

namespace {
std::mutex g_lock;
MainBundleInfo& info()
{
    static MainBundleInfo i;
    return i;
}
} // namespace

void setMainBundle(MainBundleInfo value)
{
    std::lock_guard guard(g_lock);
    info() = std::move(value);
}

MainBundleInfo mainBundle()
{
    std::lock_guard guard(g_lock);
    return info();
}

std::optional<QString> mainBundleInfoEntry(const QString& key)
{
    std::lock_guard guard(g_lock);
    // Looks the key up under the lock, without copying the whole table. An entry with empty text
    // is returned as such, distinct from none.
    const auto it = info().infoEntries.constFind(key);
    if (it == info().infoEntries.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

} // namespace tanvex::common::utils
