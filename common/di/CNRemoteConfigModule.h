#pragma once

#include "common/core/di/Module.h"

#include <memory>

namespace tanvex::common::di {

// The remote configuration. Declares, in order:
//   1. ConfigLoaderImpl, singleton, also bound as ConfigLoader, StartUpTask: (ConfigStore,
//      SettingsStore, IpDataLoader, AppInfoProvider, DomainsManager, UserActionAnalytics,
//      AppIdentity)
//   2. ConfigStoreImpl, singleton, also bound as ConfigStore: (SettingsStore, ConditionParser,
//      AppIdentity)
//   3. ConfigLoader::Lazy, factory: resolves ConfigLoader at its first read
[[nodiscard]] const std::shared_ptr<const Module>& cnRemoteConfigModule();

} // namespace tanvex::common::di
