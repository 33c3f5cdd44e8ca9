#include "common/presentation/uikit/Transitions.h"

#include <cmath>
#include <limits>

namespace tanvex::common::uikit::transitions {

std::int32_t offsetForFactor(double extent, double factor)
{
    const double v = extent * factor;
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

} // namespace tanvex::common::uikit::transitions
