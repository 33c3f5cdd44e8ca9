#pragma once

#include "common/core/di/Module.h"

#include <memory>

namespace tanvex::app::di {

// The app's navigation helpers. Declares, in order:
//   1. PersonalServersArgsProvider, factory: (ServersRepository, AccountRepository)
//   2. MainArgsProvider, factory: (ConfigStore, ServersRepository, VPNManager, LocaleManager,
//      AccountRepository, AppUtils, PlatformPermissionManager)
//   3. SignUpArgsProvider, factory: (AccountRepository, ConfigStore)
//   4. ServersModalArgsProvider, singleton created at start: (ServersListHolder,
//      ServersRepository, LocaleManager, AppUtils, AccountRepository; the application scope)
//   9. AppWebLauncher, factory: (the token of AccountRepository, the web sign-in link of
//      ConfigStore, ExternalBrowser; the service's web site of the settings)
//   10. SupportNavigationCoreImpl, factory, also bound as SupportNavigatorCore: (TanvexNavigator
//       from the request)
//   11. CNSetupNavigatorImpl, singleton, also bound as CNSetupNavigator: (a new
//       MainArgsProvider, WWInitialSetUp)
[[nodiscard]] const std::shared_ptr<const common::di::Module>& cnNavigationModule();

} // namespace tanvex::app::di
