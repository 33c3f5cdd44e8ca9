/*
 * Fills the image caches ahead of time by enqueuing one request per loadable image and waiting
 * until all of them have ended. Both public calls lead to enqueueAll, one of them after waiting
 * for a network. There each image gets a child coroutine that sleeps on the signal of its own
 * PrefetchListener. Success, error and cancellation all complete that signal, so a failed picture
 * does not hold up the call.
 */
#include "common/presentation/images/Prefetcher.h"

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/Sync.h"
#include "common/core/utils/Loggers.h"

namespace tanvex::common::images {

namespace {

// Wakes the waiting child when its request ends; a request that outlives its child completes a
// signal nobody waits for.
class PrefetchListener final : public ImageRequestListener {
public:
    void onSuccess(const ImageRequest&, const QImage&) override { done.complete(); }
    void onCancel(const ImageRequest&) override { done.complete(); }
    // Logging alone is not enough here: without done.complete() the waiting child would not resume
    // and the whole prefetch would hang on one bad picture.
    void onError(const ImageRequest& request, const Error& error) override
    {
        const QString subject = std::holds_alternative<ImageFromWeb>(request.data)
                                    ? std::get<ImageFromWeb>(request.data).url
                                    : describe(request.data);
        const QString message = error.message.isEmpty() ? QStringLiteral("null") : error.message;
        utils::logMessage(subject + QLatin1Char(' ') + message, QStringLiteral("IMAGE_ERROR"));
        done.complete();
    }

    coroutines::CompletableSignal done;
};

} // namespace

PrefetcherImpl::PrefetcherImpl(std::shared_ptr<ImageLoader> imageLoader,
                               std::shared_ptr<RequestBuilderProvider> provider,
                               std::shared_ptr<utils::NetworkAvailability> connectivity)
    : m_imageLoader(std::move(imageLoader)), m_provider(std::move(provider)), m_connectivity(std::move(connectivity))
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
    // Local copies keep the loader and the provider alive for the coroutines without capturing
    // this.
    auto loader = m_imageLoader;
    auto provider = m_provider;
    co_await coroutines::supervisorScope(
        [loader, provider, images = std::move(images)](coroutines::CoroutineScope scope) -> coroutines::Task<void> {
            for (const ImageData& data : images) {
                // The image is captured by value, because the child may still be suspended when
                // the loop has moved on.
                scope.launch([loader, provider, data]() -> coroutines::Task<void> {
                    if (!ImageLoader::cacheKey(data)) {
                        co_return; // vector icons and in-memory bytes need no loading
                    }
                    // Shared between the request and this child, so the signal stays valid for
                    // whichever of them ends last.
                    auto listener = std::make_shared<PrefetchListener>();
                    ImageRequestBuilder builder = provider->provide();
                    (void)loader->enqueue(builder.data(data)
                                              .memoryCachePolicy(CachePolicy::Enabled)
                                              .diskCachePolicy(CachePolicy::Enabled)
                                              .listener(listener)
                                              .build());
                    co_await listener->done.wait();
                });
            }
            co_return;
        });
}

} // namespace tanvex::common::images
