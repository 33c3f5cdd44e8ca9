#pragma once

#include "common/core/di/Module.h"

#include <memory>

namespace tanvex::common::di {

// The shared library's platform module for Apple platforms, loaded once although the app's root
// module and the shared library's aggregate module both include it. Its definitions (the
// mutual-TLS client provider, the database, the cryptography provider, the two VPN protocol
// handlers created at start and their map) and its include of the macOS platform module are
// declared with the subsystems that own those types; this value is the module they extend.
[[nodiscard]] const std::shared_ptr<const Module>& cnPlatformModule();

} // namespace tanvex::common::di
