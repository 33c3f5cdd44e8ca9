#pragma once

#include "common/core/di/Module.h"

#include <memory>

namespace tanvex::common::di {

// The macOS platform module, included by cnPlatformModule. Declares, in order:
//   - MacOSPlatformUtils, singleton, also bound as DeviceUtils: (SavePanel)
//   - ExternalBrowserImpl, singleton, also bound as ExternalBrowser: (DesktopOpener, SharePicker)
//   - SupportCoreImpl, factory, also bound as SupportCore: (ExternalBrowser, ConfigStore,
//     AppInfoProvider, AppIdentity, AccountRepository)
//   - MacOSPermissionManager, factory, also bound as PlatformPermissionManager:
//     (SystemExtensionManager, NotificationCenter)
//   - MacOSAppUpdateManager, singleton, also bound as AppUpdateManager:
//     (MacAppUpdateHelper, ConfigStore, ConfigLoader, AppIdentity; the application scope)
// The desktop seams (save panel, opener, share picker, extension manager, notification centre)
// and the native updater come from the module that registers the shell's objects.
[[nodiscard]] const std::shared_ptr<const Module>& cnApplePlatformModule();

} // namespace tanvex::common::di
