#pragma once

// Test support for writes that cannot be stored whole: a disk that is full for a while.
#include "common/core/utils/files/tests/FileSizeLimit.h"

namespace tanvex::common::settings::testing {

using utils::testing::FileSizeLimit;

} // namespace tanvex::common::settings::testing
