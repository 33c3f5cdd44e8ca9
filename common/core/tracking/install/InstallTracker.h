#pragma once

#include "common/core/tracking/analytics/AnalyticsManager.h"
#include "common/core/utils/StartUpTask.h"

#include <chrono>
#include <memory>

namespace tanvex::common::settings {
class SettingsStore;
}

namespace tanvex::common::tracking {

// Sends the one-time "install" event of the installation: starts a loop in the application scope
// that retries with pauses of 5 s doubling up to 5 min until the event gets through, then sets
// "install_tracked"; after the third failure it sends, once per installation, the
// "failed_three_times" event.
class InstallTracker : public utils::ImmediateStartUpTask {
public:
    static constexpr std::chrono::milliseconds kFirstPause = std::chrono::seconds(5);
    static constexpr std::chrono::milliseconds kLongestPause = std::chrono::minutes(5);

    InstallTracker(std::shared_ptr<settings::SettingsStore> settings, std::shared_ptr<AnalyticsManager> analyticsManager);

    void execute() override;

private:
    coroutines::Task<void> run();

    std::shared_ptr<settings::SettingsStore> m_settings;
    std::shared_ptr<AnalyticsManager> m_analytics;
};

} // namespace tanvex::common::tracking
