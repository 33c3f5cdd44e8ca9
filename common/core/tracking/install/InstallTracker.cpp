#include "common/core/tracking/install/InstallTracker.h"

namespace tanvex::common::tracking {

InstallTracker::InstallTracker(std::shared_ptr<settings::SettingsStore> settings,
                               std::shared_ptr<AnalyticsManager> analyticsManager)
    : m_settings(std::move(settings)), m_analytics(std::move(analyticsManager))
{
}

} // namespace tanvex::common::tracking
