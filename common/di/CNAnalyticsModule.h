#pragma once

#include "common/core/di/Module.h"

#include <memory>

namespace tanvex::common::di {

// Analytics and crash reporting. Declares, in order:
//   1. AnalyticsManagerImpl, singleton, also bound as AnalyticsManager, StartUpTask:
//      (SettingsStore, ConnectivityManager, ConfigStore, the client "no_analytics_client",
//      AppInfoProvider, MetricDao, AppIdentity, the foreground of AppLifecycle; the application
//      scope)
//   2. InstallTracker, singleton, also bound as ImmediateStartUpTask: (SettingsStore,
//      AnalyticsManager)
//   3. CrashReporter, singleton, also bound as StartUpTask: (UserActionAnalytics)
//   4. MetricDao, factory: the metrics accessor of MainDatabase
//   5. AnalyticsManager::Lazy, factory: resolves AnalyticsManager at its first read
//   6. UserActionAnalytics, factory: (AnalyticsManager, AppIdentity)
[[nodiscard]] const std::shared_ptr<const Module>& cnAnalyticsModule();

} // namespace tanvex::common::di
