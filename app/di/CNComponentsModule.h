#pragma once

#include "common/core/di/Module.h"

#include <memory>

namespace tanvex::app::di {

// The app's view models: one factory per screen and pop-up, each bound to its abstract view
// model; the child resolver passes the component context, the configuration and the root's
// navigators with every request.
[[nodiscard]] const std::shared_ptr<const common::di::Module>& cnComponentsModule();

} // namespace tanvex::app::di
