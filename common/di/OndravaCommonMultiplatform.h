#pragma once

#include "common/core/di/Module.h"

#include <memory>

namespace tanvex::common::di {

// The shared library's root module: no definitions of its own; it includes, in order,
// cnAccountModule, cnAnalyticsModule, cnAuthModule, cnNetworkModule, cnRemoteConfigModule,
// cnSupportModule, cnUtilsModule, cnVpnAndServersModule and cnPlatformModule.
[[nodiscard]] const std::shared_ptr<const Module>& ondravaCommonMultiplatform();

} // namespace tanvex::common::di
