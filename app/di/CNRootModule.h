#pragma once

#include "common/core/di/Module.h"

#include <memory>

namespace tanvex::app::di {

// The top of the module tree, the first module the start-up hands to the registry. Declares, in
// order:
//   8. CommonXplTextResolver, singleton, also bound as TextResolver: (TextCipher, AppUtils)
//   9. CommonXplImageBytesProvider, singleton, also bound as ImageBytesProvider
//   10. MainArtPrefetch, singleton, also bound as ImmediateStartUpTask: (Prefetcher,
//       LocaleManager)
//   11. RemoteActionNavigator, factory: (ExternalBrowser, AccountRepository, SupportNavigator,
//       TanvexNavigator from the request, MainArgsProvider, SignUpArgsProvider, VPNManager,
//       PlatformPermissionManager)
// then includes ondravaCommonMultiplatform, cnComponentsModule, cnNavigationModule and
// cnPlatformModule. Its TextResolver, ImageBytesProvider and ImmediateStartUpTask keys end up
// with the shared library's definitions; its own objects stay first in getAll.
[[nodiscard]] const std::shared_ptr<const common::di::Module>& cnRootModule();

} // namespace tanvex::app::di
