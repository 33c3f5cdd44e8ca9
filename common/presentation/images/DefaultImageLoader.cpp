/*
 * Keeps the shared loader in a single atomic pointer, which readers copy and installers exchange.
 */
#include "common/presentation/images/DefaultImageLoader.h"

#include <atomic>

namespace tanvex::common::images {

namespace {
// A local static is built on first use, so callers in static initialisers find it ready.
std::atomic<std::shared_ptr<ImageLoader>>& slot()
{
    static std::atomic<std::shared_ptr<ImageLoader>> loader;
    return loader;
}
} // namespace

std::shared_ptr<ImageLoader> defaultImageLoader()
{
    return slot().load();
}

std::shared_ptr<ImageLoader> swapDefaultImageLoader(std::shared_ptr<ImageLoader> loader)
{
    return slot().exchange(std::move(loader));
}

} // namespace tanvex::common::images
