#pragma once

#include "common/core/di/Module.h"

#include <memory>

namespace tanvex::common::di {

// The road of a connect request. Declares, in order:
//   1. ServersDao, factory: the servers accessor of MainDatabase
//   2. SelectServerUseCase, factory: (ServersRepository, VPNManager)
//   3. ServersRepositoryImpl, singleton, also bound as ServersRepository, StartUpTask:
//      (ServersDao, DomainsManager, SettingsStore, AppUtils, AccountRepository, CryptoProvider)
//   4. VPNConnectionManagerImpl, singleton, also bound as VPNConnectionManager: (the protocol
//      handlers by server-type group; the application scope)
//   5. VPNManagerImpl, singleton, also bound as VPNManager, StartUpTask: (IpDataLoader,
//      ConnectivityManager, AccountRepository, ServersRepository, VPNConnectionManager,
//      VPNConnectionTracker::Lazy, SettingsStore, VPNLogger, a new AppSettings,
//      PlatformPermissionManager; the application scope)
//   6. VPNConnectionTracker, singleton: (SettingsStore, VPNManager, AnalyticsManager,
//      ServersRepository; the application scope)
//   7. VPNConnectionTracker::Lazy, singleton: resolves VPNConnectionTracker at its first read
[[nodiscard]] const std::shared_ptr<const Module>& cnVpnAndServersModule();

} // namespace tanvex::common::di
