#pragma once

#include "common/core/di/Module.h"

#include <memory>

namespace tanvex::common::di {

// The service account. Declares, in order:
//   1. AccountRepositoryImpl, singleton, also bound as AccountRepository, StartUpTask:
//      (SettingsStore, AccountApiHelper, AppInfoProvider, ConfigStore with ConfigLoader::Lazy,
//      FBCore, AccountMetricHelper::Lazy, AppIdentity, the Keychain of the platform)
//   2. RestoreFlowManagerImpl, singleton, also bound as RestoreFlowManager: (AccountRepository)
//   3. AccountMetricHelper, factory: (AnalyticsManager, AccountRepository, AppInfoProvider)
//   4. AccountMetricHelper::Lazy, factory: resolves AccountMetricHelper at its first read
//   5. AccountApiHelper, singleton: (ConnectivityManager, DomainsManager)
//   6. TokenDeeplinkHandlingUseCase, factory: (AccountRepository, LoadingIndicationManager);
//      replaced by the platform utilities module's definition
[[nodiscard]] const std::shared_ptr<const Module>& cnAccountModule();

} // namespace tanvex::common::di
