/*
 * Warms the image caches with two lists of art in one coroutine on the application scope.
 * execute() only guards and launches; the static prefetch() does the work and awaits the first
 * list before it builds the second.
 */
#include "app/images/MainArtPrefetch.h"

#include "app/images/AppImageData.h"
#include "common/core/app/App.h"

namespace tanvex::app {

using common::coroutines::Task;
using common::images::ImageData;

MainArtPrefetch::MainArtPrefetch(std::shared_ptr<common::images::Prefetcher> prefetcher,
                                 std::shared_ptr<common::utils::LocaleManager> localeManager)
    : m_prefetcher(std::move(prefetcher)), m_localeManager(std::move(localeManager))
{
}

AppFiles MainArtPrefetch::splashImage()
{
    return AppFiles::splash;
}

const std::vector<AppFiles>& MainArtPrefetch::mainScreenImages()
{
    // Built on the first call and then kept, so the returned reference stays valid.
    static const std::vector<AppFiles> images{AppFiles::ic_status_idle, AppFiles::ic_status_connected,
                                              AppFiles::ic_status_error, AppFiles::bg_status_connecting,
                                              AppFiles::bg_main};
    return images;
}

void MainArtPrefetch::execute()
{
    if (m_started) {
        return;
    }
    // Set before the launch and not reset on failure: a later call does not try again.
    m_started = true;
    // The coroutine gets its own shared pointers and no `this`, so it can outlive this object.
    common::app::applicationScope().launch(
        [prefetcher = m_prefetcher, localeManager = m_localeManager]() -> Task<void> {
            co_await prefetch(prefetcher, localeManager);
        });
}

Task<void> MainArtPrefetch::prefetch(std::shared_ptr<common::images::Prefetcher> prefetcher,
                                     std::shared_ptr<common::utils::LocaleManager> localeManager)
{
    // Read before the first co_await, so a language change during the splash load cannot mix
    // languages.
    const QString locale = localeManager->locale().value();
    co_await prefetcher->prefetchLocalImages({imageData(splashImage()).localized(locale)});
    std::vector<ImageData> mainScreen;
    mainScreen.reserve(mainScreenImages().size());
    for (const AppFiles entry : mainScreenImages()) {
        mainScreen.emplace_back(imageData(entry).localized(locale));
    }
    co_await prefetcher->prefetchLocalImages(std::move(mainScreen));
}

} // namespace tanvex::app
