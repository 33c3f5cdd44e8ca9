#pragma once

#include <cstdint>

namespace tanvex::common::uikit {

// Pieces of the screen transitions (a factor is 0 at rest and +-1 at the hidden end).
namespace transitions {

// The shift of content `extent` px wide (or high) by `factor` of it: truncated toward zero,
// NaN gives 0, values beyond 32 bits saturate.
[[nodiscard]] std::int32_t offsetForFactor(double extent, double factor);
// The alpha of the black veil drawn over content by fade(factor): (1 - factor) x 0.5, unclamped.
[[nodiscard]] inline double fadeVeilAlpha(double factor) { return (1.0 - factor) * 0.5; }

// Back gesture: the revealed child comes from half a width to the left under a thinning veil;
// the removed child follows the finger by its full width.
struct Placement {
    double offsetFactor = 0;
    double veilAlpha = 0;
};
[[nodiscard]] inline Placement slideEnter(double progress) { return {(progress - 1.0) * 0.5, fadeVeilAlpha(progress)}; }
[[nodiscard]] inline Placement slideExit(double progress) { return {progress, 0}; }

} // namespace transitions

} // namespace tanvex::common::uikit
