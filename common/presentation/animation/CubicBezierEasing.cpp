#include "common/presentation/animation/CubicBezierEasing.h"

#include <algorithm>
#include <cmath>

namespace tanvex::common::animation {

namespace {

// One coordinate of the curve at parameter t, with the end points 0 and 1.
double bezier(double t, double p1, double p2)
{
    const double u = 1.0 - t;
    return 3.0 * u * u * t * p1 + 3.0 * u * t * t * p2 + t * t * t;
}

double bezierSlope(double t, double p1, double p2)
{
    const double u = 1.0 - t;
    return 3.0 * u * u * p1 + 6.0 * u * t * (p2 - p1) + 3.0 * t * t * (1.0 - p2);
}

} // namespace

double CubicBezierEasing::transform(double fraction) const
{
    if (fraction <= 0.0) {
        return 0.0;
    }
    if (fraction >= 1.0) {
        return 1.0;
    }
    if (m_x1 == m_y1 && m_x2 == m_y2) {
        return fraction;
    }
    // x(t) is monotonic for control x in [0, 1]: Newton steps, bisection when they stall.
    double t = fraction;
    for (int i = 0; i < 8; ++i) {
        const double err = bezier(t, m_x1, m_x2) - fraction;
        if (std::abs(err) < 1e-7) {
            return bezier(t, m_y1, m_y2);
        }
        const double slope = bezierSlope(t, m_x1, m_x2);
        if (std::abs(slope) < 1e-6) {
            break;
        }
        t = std::clamp(t - err / slope, 0.0, 1.0);
    }
    double lo = 0.0;
    double hi = 1.0;
    t = fraction;
    for (int i = 0; i < 60; ++i) {
        const double x = bezier(t, m_x1, m_x2);
        if (std::abs(x - fraction) < 1e-9) {
            break;
        }
        (x < fraction ? lo : hi) = t;
        t = (lo + hi) / 2.0;
    }
    return bezier(t, m_y1, m_y2);
}

} // namespace tanvex::common::animation
