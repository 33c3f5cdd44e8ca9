#pragma once

#include "common/core/di/Module.h"

#include <memory>

namespace tanvex::common::di {

// The platform utilities module, included by the shared utilities module. Declares, in order:
//   - AppUtilsImpl, factory, also bound as AppUtils: (DeviceUtils)
//   - AppInfoProviderImpl, factory, also bound as AppInfoProvider:
//     (DeviceIdSetting, DeviceUtils, NativeAppleUtils)
// DeviceUtils comes from the macOS platform module, NativeAppleUtils from the attach module, and
// DeviceIdSetting (the "device_id" settings property) from the settings wiring. The other
// definitions of this module (start-up initialiser, deep-link use case, network monitors,
// image-request provider, key-value settings, image-loader builder) belong to types of other
// subsystems and are declared by their wiring.
[[nodiscard]] const std::shared_ptr<const Module>& platformCNUtilsModule();

} // namespace tanvex::common::di
