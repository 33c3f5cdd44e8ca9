#pragma once

#include "common/core/di/Module.h"

#include <memory>

namespace tanvex::common::di {

// The support side. Declares, in order:
//   1. SupportMessagesDao, factory: the supportMessages accessor of MainDatabase
[[nodiscard]] const std::shared_ptr<const Module>& cnSupportModule();

} // namespace tanvex::common::di
