/*
 * Keeps one provider for the whole process behind a mutex. A reader leaves with its own
 * shared_ptr, so the provider it got outlives a later replacement.
 */
#include "app/utils/NSViewProvider.h"

#include <mutex>

namespace tanvex::app::utils {

namespace {
struct Slot {
    std::mutex lock;
    std::shared_ptr<NSViewProvider> provider;
};
Slot& slot()
{
    static Slot s;
    return s;
}
} // namespace

void setRootViewProvider(std::shared_ptr<NSViewProvider> provider)
{
    std::lock_guard guard(slot().lock);
    slot().provider = std::move(provider);
}

std::shared_ptr<NSViewProvider> rootViewProvider()
{
    std::lock_guard guard(slot().lock);
    return slot().provider;
}

} // namespace tanvex::app::utils
