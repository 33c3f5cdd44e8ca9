#pragma once

#include "common/core/di/Module.h"

#include <memory>

namespace tanvex::app::di {

// The top of the module tree, the first module the start-up hands to the registry. Declares, in
// order:
//   1. CNChildResolver, factory: (TanvexNavigator from the request, MainArgsProvider,
//      MenuController::Lazy from the request, a new RemoteActionNavigator, ExternalBrowser,
//      SnackBarManager, AppUtils, ConfigStore)
//   2. CNChildUIProvider, factory: (WWRootUIProvider)
//   3. CNRootVM, factory: (component context from the request, AppLifecycle, MainArgsProvider,
//      AccountRepository, ConfigStore, SupportRepository, ObservableSettings, AccentManager,
//      SnackBarManager, LoadingIndicationManager, VPNConnectionTracker)
//   4. CNRootUIProvider, factory, also bound as RootUIProvider: (a new CNChildUIProvider)
//   5. WWRootVM::Default, factory, also bound as WWRootVM: the one object
//   6. WWRootUIProvider::Default, factory, also bound as WWRootUIProvider: the one object
//   7. WWInitialSetUp::Default, factory, also bound as WWInitialSetUp: the one object
//   8. CommonXplTextResolver, singleton, also bound as TextResolver: (TextCipher, AppUtils)
//   9. CommonXplImageBytesProvider, singleton, also bound as ImageBytesProvider
//   10. MainArtPrefetch, singleton, also bound as ImmediateStartUpTask: (Prefetcher,
//       LocaleManager)
//   11. RemoteActionNavigator, factory: (ExternalBrowser, AccountRepository, SupportNavigator,
//       TanvexNavigator from the request, MainArgsProvider, SignUpArgsProvider, VPNManager,
//       PlatformPermissionManager)
//   12. WWChildResolver, factory: (TanvexNavigator from the request)
// then includes ondravaCommonMultiplatform, cnComponentsModule, cnNavigationModule,
// cnPlatformModule and platformModule. Its TextResolver, ImageBytesProvider and ImmediateStartUpTask keys end up
// with the shared library's definitions; its own objects stay first in getAll.
[[nodiscard]] const std::shared_ptr<const common::di::Module>& cnRootModule();

} // namespace tanvex::app::di
