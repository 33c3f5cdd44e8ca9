#pragma once

#include "common/core/utils/StartUpTaskManager.h"
#include "common/presentation/images/ImageLoader.h"
#include "common/presentation/images/RequestBuilderProvider.h"

#include <vector>

namespace tanvex::common::images {

// Loads pictures into the image loader's caches before a screen shows them.
class Prefetcher {
public:
    virtual ~Prefetcher() = default;
    // Waits for a network, then loads every web and resource image of the list together.
    virtual coroutines::Task<void> prefetchImages(std::vector<ImageData> urls) = 0;
    // The same without waiting for a network (the application's own pictures).
    virtual coroutines::Task<void> prefetchLocalImages(std::vector<ImageData> images) = 0;
};

// Each loadable image becomes a request without a target (builder from `provider`, memory and
// disk caches read and written) enqueued on the loader; a call returns once every request has
// ended. A failed image is logged under "IMAGE_ERROR" and counts as done, a cancelled one counts
// as done without a line; vector icons and in-memory bytes are skipped. Cancelling a call does
// not cancel the requests it enqueued. Nothing is remembered between calls.
class PrefetcherImpl final : public Prefetcher {
public:
    PrefetcherImpl(std::shared_ptr<ImageLoader> imageLoader, std::shared_ptr<RequestBuilderProvider> provider,
                   std::shared_ptr<utils::NetworkAvailability> connectivity);

    coroutines::Task<void> prefetchImages(std::vector<ImageData> urls) override;
    coroutines::Task<void> prefetchLocalImages(std::vector<ImageData> images) override;

private:
    coroutines::Task<void> enqueueAll(std::vector<ImageData> images);

    std::shared_ptr<ImageLoader> m_imageLoader;
    std::shared_ptr<RequestBuilderProvider> m_provider;
    std::shared_ptr<utils::NetworkAvailability> m_connectivity;
};

} // namespace tanvex::common::images
