/*
 * Computes the pixel offsets and times that the slide and cross-fade transitions use, from the
 * arguments alone. Entering and leaving offsets share the same rounding, and the sign of the
 * distance sets the direction.
 */
#include "common/presentation/uikit/Transitions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tanvex::common::uikit::transitions {

std::int32_t offsetForFactor(double extent, double factor)
{
    const double v = extent * factor;
    // NaN fails both range comparisons below, and converting it to an integer is undefined, so it
    // has to leave first.
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(std::trunc(v));
}

std::int32_t fractionOffset(std::int32_t d, double fraction)
{
    const double v = std::floor(static_cast<double>(d) * fraction + 0.5);
    if (std::isnan(v)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(v, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                                static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

Offset enterOffset(ContentKind kind, double fraction, QSize container, QSize content)
{
    switch (kind) {
    case ContentKind::UpDown: return {0, quarterEnter(container.height())};
    case ContentKind::DownUp: return {0, quarterEnter(-content.height())};
    case ContentKind::LeftRight: return {-fractionOffset(container.width(), fraction), 0};
    // The distance is negated before rounding and the result after it: width 25 at 0.1 gives -2.5,
    // rounds up to -2 and returns 2, where LeftRight returns -3 for the same size.
    case ContentKind::RightLeft: return {-fractionOffset(-content.width(), fraction), 0};
    case ContentKind::CrossFade: break;
    }
    return {};
}

Offset exitOffset(ContentKind kind, double fraction, QSize container, QSize content)
{
    switch (kind) {
    case ContentKind::UpDown: return {0, quarterExit(container.height())};
    case ContentKind::DownUp: return {0, quarterExit(-content.height())};
    case ContentKind::LeftRight: return {fractionOffset(container.width(), fraction), 0};
    case ContentKind::RightLeft: return {fractionOffset(-content.width(), fraction), 0};
    case ContentKind::CrossFade: break;
    }
    return {};
}

CrossFadeTiming crossFadeTiming(int durationMs)
{
    // Rounding happens after the division by 2.2, unlike the two integer divisions: 301 ms gives
    // 136.8, so 137, next to 150 and 100.
    const float delay = static_cast<float>(durationMs) / 2.2F;
    return {durationMs / 2, static_cast<int>(std::floor(delay + 0.5F)), durationMs / 3};
}

} // namespace tanvex::common::uikit::transitions
