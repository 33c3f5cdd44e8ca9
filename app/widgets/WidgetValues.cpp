/*
 * Limits a fraction to 0..1; NaN is tested first because std::clamp would hand it back unchanged.
 */
#include "app/widgets/WidgetValues.h"

#include <algorithm>
#include <cmath>

namespace tanvex::app {

double WidgetValues::clampedProgress(double progress)
{
    return std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
}

} // namespace tanvex::app
