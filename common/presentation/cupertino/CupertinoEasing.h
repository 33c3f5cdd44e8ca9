#pragma once

#include "common/presentation/animation/CubicBezierEasing.h"
#include "common/presentation/animation/Tween.h"

namespace tanvex::common::cupertino {

// The kit's standard easing curve.
inline constexpr animation::CubicBezierEasing IosStandardEasing{0.2833, 0.99, 0.31833, 0.99};

// The kit's standard tween: `durationMs` long, no delay, eased by IosStandardEasing.
[[nodiscard]] constexpr animation::Tween iosTweenSpec(int durationMs = 400)
{
    return animation::Tween(durationMs, IosStandardEasing, 0);
}

} // namespace tanvex::common::cupertino
