#pragma once

#include "common/core/di/Module.h"

#include <memory>

namespace tanvex::common::di {

// The platform utilities module, included by the shared utilities module. Declares, in order:
//   1. FBCoreInitializer, singleton, also bound as ImmediateStartUpTask: (FBCore, SettingsStore)
//   2. TokenDeeplinkHandlingUseCase, factory, also bound as DeeplinkHandlingUseCase:
//      (AccountRepository, LoadingIndicationManager); replaces the including module's default
//   3. Connectivity, singleton created at start: a ConnectivityImpl over the system path monitor
//   4. InternetProbe, singleton: an InternetProbeImpl with the default targets
//   5. RequestBuilderProvider, singleton: a new image-request builder on every provide
//   6. AppUtilsImpl, factory, also bound as AppUtils: (DeviceUtils)
//   7. AppInfoProviderImpl, factory, also bound as AppInfoProvider: (the "device_id" property of
//      SettingsStore, DeviceUtils, NativeAppleUtils)
//   8. ObservableSettings, singleton: the application's standard settings
//   9. ImageLoaderBuilder, singleton: the platform's builder, completed and built by the image
//      loader's definition
[[nodiscard]] const std::shared_ptr<const Module>& platformCNUtilsModule();

} // namespace tanvex::common::di
