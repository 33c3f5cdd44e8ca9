#pragma once

#include "app/resources/AppFiles.h"
#include "common/core/coroutines/Task.h"
#include "common/core/utils/LocaleManager.h"
#include "common/core/utils/StartUpTask.h"
#include "common/presentation/images/Prefetcher.h"

#include <memory>
#include <vector>

namespace tanvex::app {

// Loads the splash art and then the main-screen art into the image loader's caches at start-up.
// execute() starts the work on the application scope and returns at once; the first call only:
// it reads the language once, prefetches the splash picture alone, and when that has returned
// the main-screen pictures in one list, each made localized for that language. A failure ends
// the work and goes to the application scope's failure handler. Main thread.
class MainArtPrefetch final : public common::utils::ImmediateStartUpTask {
public:
    MainArtPrefetch(std::shared_ptr<common::images::Prefetcher> prefetcher,
                    std::shared_ptr<common::utils::LocaleManager> localeManager);

    void execute() override;
    [[nodiscard]] bool started() const { return m_started; }

    // splash.
    [[nodiscard]] static AppFiles splashImage();
    // ic_status_idle, ic_status_connected, ic_status_error, bg_status_connecting, bg_main.
    [[nodiscard]] static const std::vector<AppFiles>& mainScreenImages();

private:
    static common::coroutines::Task<void> prefetch(std::shared_ptr<common::images::Prefetcher> prefetcher,
                                                   std::shared_ptr<common::utils::LocaleManager> localeManager);

    std::shared_ptr<common::images::Prefetcher> m_prefetcher;
    std::shared_ptr<common::utils::LocaleManager> m_localeManager;
    bool m_started = false;
};

} // namespace tanvex::app
