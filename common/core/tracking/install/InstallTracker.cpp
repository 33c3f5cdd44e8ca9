#include "common/core/tracking/install/InstallTracker.h"

#include "common/core/app/App.h"
#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/cache/settings/WWKeys.h"
#include "common/core/coroutines/Delay.h"

#include <algorithm>

namespace tanvex::common::tracking {

using coroutines::Task;

const settings::SettingsKey<bool>& InstallTracker::InstallTracked()
{
    static const auto key = settings::settingsKey<bool>(QStringLiteral("install_tracked"), false);
    return key;
}

const settings::SettingsKey<bool>& InstallTracker::FailureEventSent()
{
    static const auto key =
        settings::settingsKey<bool>(QStringLiteral("event_failed_more_than_three_times_sent"), false);
    return key;
}

InstallTracker::InstallTracker(std::shared_ptr<settings::SettingsStore> settings,
                               std::shared_ptr<AnalyticsManager> analyticsManager, coroutines::CoroutineScope scope)
    : m_settings(std::move(settings)), m_analytics(std::move(analyticsManager)), m_scope(std::move(scope))
{
}

InstallTracker::InstallTracker(std::shared_ptr<settings::SettingsStore> settings,
                               std::shared_ptr<AnalyticsManager> analyticsManager)
    : InstallTracker(std::move(settings), std::move(analyticsManager), app::applicationScope())
{
}

void InstallTracker::execute()
{
    m_scope.launch(
        [settings = m_settings, analytics = m_analytics]() -> Task<void> { co_await run(settings, analytics); });
}

Task<TrackingEvent> InstallTracker::installEvent(std::shared_ptr<settings::SettingsStore> settings, QString event)
{
    const QStringList domains = co_await settings->get(settings::WWKeys::TrackingDomains());
    TrackingValues values{{QStringLiteral("event"), std::move(event)},
                          {QStringLiteral("domains"),
                           QLatin1Char('[') + domains.join(QStringLiteral(", ")) + QLatin1Char(']')}};
    co_return TrackingEvent(QStringLiteral("install"), std::move(values)).withPlatform();
}

Task<void> InstallTracker::run(std::shared_ptr<settings::SettingsStore> settings,
                               std::shared_ptr<AnalyticsManager> analytics)
{
    qint64 pause = kFirstPause.count();
    int failures = 0;
    while (!co_await settings->get(InstallTracked())) {
        TrackingEvent event = co_await installEvent(settings, QStringLiteral("success"));
        const Result<void> sent = co_await analytics->trackAndWait(std::move(event), true, failures == 0);
        if (sent) {
            co_await settings->set(InstallTracked(), true);
            co_return;
        }
        ++failures;
        if (failures >= 3 && !co_await settings->get(FailureEventSent())) {
            TrackingEvent failed = co_await installEvent(settings, QStringLiteral("failed_three_times"));
            (void)co_await analytics->trackAndWait(std::move(failed), true, false);
            co_await settings->set(FailureEventSent(), true);
        }
        co_await coroutines::delay(pause);
        pause = std::min(pause * 2, qint64(kLongestPause.count()));
    }
}

} // namespace tanvex::common::tracking
