#pragma once

#include <QSize>

#include <cstdint>

namespace tanvex::common::uikit {

// Pieces of the screen transitions (a factor is 0 at rest and +-1 at the hidden end).
namespace transitions {

// The shift of content `extent` px wide (or high) by `factor` of it: truncated toward zero,
// NaN gives 0, values beyond 32 bits saturate.
[[nodiscard]] std::int32_t offsetForFactor(double extent, double factor);
// The alpha of the black veil drawn over content by fade(factor): (1 - factor) x 0.5, unclamped.
[[nodiscard]] inline double fadeVeilAlpha(double factor)
{
    return (1.0 - factor) * 0.5;
}

// Back gesture: the revealed child comes from half a width to the left under a thinning veil;
// the removed child follows the finger by its full width.
struct Placement {
    double offsetFactor = 0;
    double veilAlpha = 0;
};
[[nodiscard]] inline Placement slideEnter(double progress)
{
    return {(progress - 1.0) * 0.5, fadeVeilAlpha(progress)};
}
[[nodiscard]] inline Placement slideExit(double progress)
{
    return {progress, 0};
}

// Content replaced inside an animated container. Distances d are signed as the container
// reports them: the container's extent when sliding in from the far side (or out towards it),
// minus the content's extent for the other direction.
enum class ContentKind { UpDown, DownUp, LeftRight, RightLeft, CrossFade };

// Quarter slides: -(d / 4) entering, d / 4 leaving, truncated toward zero.
[[nodiscard]] inline std::int32_t quarterEnter(std::int32_t d)
{
    return -(d / 4);
}
[[nodiscard]] inline std::int32_t quarterExit(std::int32_t d)
{
    return d / 4;
}
// Fraction slides: d x fraction rounded half up (floor(x + 0.5), saturated to 32 bits); the
// entering content starts at the negated value.
[[nodiscard]] std::int32_t fractionOffset(std::int32_t d, double fraction);

// Where the new content starts and where the old content ends, in px (x right, y down), for
// content of `content` in a container of `container`.
struct Offset {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Offset&, const Offset&) = default;
};
[[nodiscard]] Offset enterOffset(ContentKind kind, double fraction, QSize container, QSize content);
[[nodiscard]] Offset exitOffset(ContentKind kind, double fraction, QSize container, QSize content);

// The timed cross-fade: the new content fades in over duration / 2; the old stays for
// round(duration / 2.2) and then fades out over duration / 3.
struct CrossFadeTiming {
    int fadeInMs = 0;
    int fadeOutDelayMs = 0;
    int fadeOutMs = 0;
    friend bool operator==(const CrossFadeTiming&, const CrossFadeTiming&) = default;
};
[[nodiscard]] CrossFadeTiming crossFadeTiming(int durationMs);

} // namespace transitions

} // namespace tanvex::common::uikit
