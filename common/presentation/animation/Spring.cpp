/*
 * Computes a spring's position and velocity directly from the time since release, then decides
 * when it may stop. The work is done in displacement from the target, which is added back at the
 * end. Callers must therefore pass the state at release, not that of the previous frame.
 */
#include "common/presentation/animation/Spring.h"

#include <cmath>

namespace tanvex::common::animation {

SpringState springStateAt(const Spring& spec, double from, double velocity, double to, double seconds)
{
    const double x0 = from - to;
    const double v0 = velocity;
    const double t = seconds;
    const double zeta = spec.dampingRatio();
    const double omega = std::sqrt(std::max(spec.stiffness(), 0.0));
    // Without stiffness nothing pulls or damps, so the motion keeps its speed; this also avoids
    // dividing by zero below.
    if (omega == 0.0) {
        return {from + v0 * t, v0};
    }
    double x = 0.0;
    double v = 0.0;
    if (zeta < 1.0) {
        const double wd = omega * std::sqrt(1.0 - zeta * zeta);
        const double a = x0;
        // Chosen so that the velocity at t = 0 is v0. With damping 0.5 and stiffness 400, omega is
        // 20 and wd about 17.3.
        const double b = (zeta * omega * x0 + v0) / wd;
        const double decay = std::exp(-zeta * omega * t);
        const double c = std::cos(wd * t);
        const double s = std::sin(wd * t);
        x = decay * (a * c + b * s);
        v = decay * ((b * wd - zeta * omega * a) * c - (a * wd + zeta * omega * b) * s);
    } else if (zeta == 1.0) {
        const double a = x0;
        const double b = v0 + omega * x0;
        const double decay = std::exp(-omega * t);
        x = (a + b * t) * decay;
        v = (b - omega * (a + b * t)) * decay;
    } else {
        const double root = omega * std::sqrt(zeta * zeta - 1.0);
        const double r1 = -zeta * omega + root;
        const double r2 = -zeta * omega - root;
        // Solves a + b = x0 and a * r1 + b * r2 = v0, the conditions at release.
        const double a = (v0 - r2 * x0) / (r1 - r2);
        const double b = x0 - a;
        x = a * std::exp(r1 * t) + b * std::exp(r2 * t);
        v = a * r1 * std::exp(r1 * t) + b * r2 * std::exp(r2 * t);
    }
    return {to + x, v};
}

bool springIsAtRest(const Spring& spec, const SpringState& state, double to)
{
    const double threshold = spec.visibilityThreshold();
    // Both tests are needed: a bouncing spring crosses its target at full speed.
    return std::abs(state.value - to) < threshold && std::abs(state.velocity) < threshold * 10.0;
}

} // namespace tanvex::common::animation
