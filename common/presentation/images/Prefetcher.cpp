#include "common/presentation/images/Prefetcher.h"

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/utils/Loggers.h"

namespace tanvex::common::images {

PrefetcherImpl::PrefetcherImpl(std::shared_ptr<ImageLoader> imageLoader, std::shared_ptr<utils::NetworkAvailability> connectivity)
    : m_imageLoader(std::move(imageLoader)), m_connectivity(std::move(connectivity))
{
}

coroutines::Task<void> PrefetcherImpl::prefetchImages(std::vector<ImageData> urls)
{
    (void)co_await m_connectivity->waitAvailableNetwork();
    co_await enqueueAll(std::move(urls));
}

coroutines::Task<void> PrefetcherImpl::prefetchLocalImages(std::vector<ImageData> images)
{
    co_await enqueueAll(std::move(images));
}

coroutines::Task<void> PrefetcherImpl::enqueueAll(std::vector<ImageData> images)
{
    auto loader = m_imageLoader;
    co_await coroutines::supervisorScope([loader, images = std::move(images)](coroutines::CoroutineScope scope) -> coroutines::Task<void> {
        for (const ImageData& data : images) {
            if (!ImageLoader::cacheKey(data)) {
                continue; // vector icons and in-memory bytes need no loading
            }
            scope.launch([loader, data]() -> coroutines::Task<void> {
                const Result<QImage> image = co_await loader->load(data);
                if (!image) {
                    const QString subject = std::holds_alternative<ImageFromWeb>(data) ? std::get<ImageFromWeb>(data).url
                                                                                        : describe(data);
                    const QString message = image.error().message.isEmpty() ? QStringLiteral("null") : image.error().message;
                    utils::logMessage(subject + QLatin1Char(' ') + message, QStringLiteral("IMAGE_ERROR"));
                }
            });
        }
        co_return;
    });
}

} // namespace tanvex::common::images
