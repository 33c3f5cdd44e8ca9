#pragma once

#include "common/core/di/Module.h"

#include <memory>

namespace tanvex::app::di {

// The desktop's module, the fifth include of cnRootModule. Declares, in order:
//   1. PlatformSettingsVMImpl, factory, also bound as PlatformSettingsVM: (component context from
//      the request, SettingsStore, LoginItems)
//   2. NSViewProvider, singleton: the app's entry (TanvexCommonMacOSEntry)
//   3. WindowTitleHandler, singleton, also bound as StartUpTask: (the window, LocaleManager,
//      AppIdentity, StringsManager)
[[nodiscard]] const std::shared_ptr<const common::di::Module>& platformModule();

} // namespace tanvex::app::di
