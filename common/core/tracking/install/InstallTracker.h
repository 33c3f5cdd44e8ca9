#pragma once

#include "common/core/cache/settings/SettingsKey.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/tracking/analytics/AnalyticsManager.h"
#include "common/core/utils/StartUpTask.h"

#include <chrono>
#include <memory>

namespace tanvex::common::settings {
class SettingsStore;
}

namespace tanvex::common::tracking {

// Sends the one-time "install" event of the installation: starts a loop that retries with pauses
// of 5 s doubling up to 5 min until the event gets through, then sets "install_tracked"; after the
// third failure it sends, once per installation, the "failed_three_times" event.
class InstallTracker : public utils::ImmediateStartUpTask {
public:
    static constexpr std::chrono::milliseconds kFirstPause = std::chrono::seconds(5);
    static constexpr std::chrono::milliseconds kLongestPause = std::chrono::minutes(5);

    // "install_tracked", default false.
    [[nodiscard]] static const settings::SettingsKey<bool>& InstallTracked();
    // "event_failed_more_than_three_times_sent", default false.
    [[nodiscard]] static const settings::SettingsKey<bool>& FailureEventSent();

    // The loop runs in the application scope.
    InstallTracker(std::shared_ptr<settings::SettingsStore> settings,
                   std::shared_ptr<AnalyticsManager> analyticsManager);
    InstallTracker(std::shared_ptr<settings::SettingsStore> settings,
                   std::shared_ptr<AnalyticsManager> analyticsManager, coroutines::CoroutineScope scope);

    // Starts the loop and returns at once.
    void execute() override;

private:
    static coroutines::Task<void> run(std::shared_ptr<settings::SettingsStore> settings,
                                      std::shared_ptr<AnalyticsManager> analytics);
    static coroutines::Task<TrackingEvent> installEvent(std::shared_ptr<settings::SettingsStore> settings,
                                                        QString event);

    std::shared_ptr<settings::SettingsStore> m_settings;
    std::shared_ptr<AnalyticsManager> m_analytics;
    coroutines::CoroutineScope m_scope;
};

} // namespace tanvex::common::tracking
