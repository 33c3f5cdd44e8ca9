#pragma once

#include "common/core/di/Module.h"

#include <memory>

namespace tanvex::common::di {

// The view models of the sign-in flow (factories; the child resolver passes the component
// context and the screen's values with each request).
[[nodiscard]] const std::shared_ptr<const Module>& cnAuthModule();

} // namespace tanvex::common::di
