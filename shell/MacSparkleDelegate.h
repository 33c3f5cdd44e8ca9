#pragma once

#include "common/presentation/platform/MacAppUpdateHelper.h"

namespace tanvex::shell {

// What the core's update helper asks of the native updater, and the helper itself: the shell
// makes it over its updater and tells it every readiness change.
using common::presentation::MacAppUpdateHelperImpl;
using common::presentation::MacSparkleDelegate;

} // namespace tanvex::shell
