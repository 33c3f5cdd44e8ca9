#pragma once

#include "common/core/coroutines/Task.h"
#include "common/presentation/animation/Tween.h"

#include <functional>

namespace tanvex::common::animation {

// Moves a value from `from` to `to` with `spec`, handing every frame's value to `onFrame` (the
// last frame gives exactly `to`), and returns when the animation has ended. A cancellation stops
// it where it is; `onFrame` then sees no further value.
coroutines::Task<void> animateTween(double from, double to, Tween spec, std::function<void(double)> onFrame);

} // namespace tanvex::common::animation
