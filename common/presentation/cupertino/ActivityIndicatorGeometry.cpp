/*
 * Works out which petals an activity indicator shows, with their angles and alphas, and the shape
 * of a single unrotated petal. The spinner and progress functions check their input first and then
 * fill one list: faint idle petals at the front, the brighter ones after them. Both share the same
 * helpers, so a finished progress (exactly 1) gets the same kind of head and tail as the spinner.
 */
#include "common/presentation/cupertino/ActivityIndicatorGeometry.h"

#include <algorithm>
#include <cmath>

namespace tanvex::common::cupertino {

namespace {

// std::clamp would let a NaN through, so it is turned into 0 first.
double clampAlpha(double a)
{
    return std::isnan(a) ? 0.0 : std::clamp(a, 0.0, 1.0);
}

bool outsideUnit(double v)
{
    return std::isnan(v) || v < 0.0 || v > 1.0;
}

Result<int> wholeStep(int count)
{
    // Whole degrees: 7 petals give 51, and a count above 360 gives 0 and fails. The count must not
    // be 0 here, so callers check it first.
    const int step = 360 / count;
    if (step <= 0) {
        return failure(ErrorKind::InvalidArgument, QStringLiteral("Step must be positive, was: %1.").arg(step));
    }
    return step;
}

void addIdle(std::vector<Petal>& out, int n, int step, double minAlpha)
{
    for (int k = 0; k < n; ++k) {
        out.push_back({static_cast<double>(k * step), clampAlpha(minAlpha)});
    }
}

void addHeadAndTail(std::vector<Petal>& out, int count, int tail, double head)
{
    const double realStep = 360.0 / count;
    // With count 8 and head 2.7 the petals stand at 90, 135, 180, 225 and 270 degrees with alphas
    // 0, 0.25, 0.5, 0.75 and 1: the one at floor(head) is the faintest. With count 1 the division
    // gives infinity, and 0 times that is a NaN, which clampAlpha() makes 0.
    const double perPetal = 1.0 / static_cast<double>(count / 2); // NOLINT(bugprone-integer-division): whole petals
    const double first = std::floor(head);
    for (int i = 0; i <= tail; ++i) {
        out.push_back({realStep * (first + i), clampAlpha(i * perPetal)});
    }
}

} // namespace

PetalShape petalShape(double width, double height, int count, double innerRadius, double strokeWidth)
{
    // For 100 x 60, count 12, innerRadius 0.5 and a NaN stroke: m is 60, w 5, length 15, x 27.5 +
    // 20 = 47.5 and y 45. The petal is centred across and ends at the bottom edge of the centred
    // square.
    const double m = std::min(width, height);
    const double w = std::isnan(strokeWidth) ? m / count : strokeWidth;
    const double length = (1.0 - innerRadius) * m / 2.0;
    const double x = (m - w) / 2.0 + std::max(0.0, width - height) / 2.0;
    const double y = std::max(0.0, height - width) / 2.0 + m - length;
    return {QRectF(x, y, w, length), std::min(w, length) / 2.0, QPointF(width / 2.0, height / 2.0)};
}

Result<std::vector<Petal>> spinnerPetals(int count, double innerRadius, double minAlpha, double head)
{
    if (outsideUnit(innerRadius)) {
        return failure(ErrorKind::InvalidArgument, QStringLiteral("innerRaius should be from 0 to 1"));
    }
    if (count < 1) {
        return failure(ErrorKind::InvalidArgument,
                       QStringLiteral("Cannot coerce value to an empty range: maximum %1 is less than minimum 1.")
                           .arg(count));
    }
    // Count 1 would halve to 0, so the tail is lifted to 1. The clamp needs count >= 1, checked
    // above.
    const int tail = std::clamp(count / 2, 1, count);
    auto step = wholeStep(count);
    if (!step) {
        return failure(step.error());
    }
    std::vector<Petal> petals;
    addIdle(petals, count, *step, minAlpha);
    addHeadAndTail(petals, count, tail, head);
    return petals;
}

Result<std::vector<Petal>> progressPetals(int count, double innerRadius, double minAlpha, double progress, double head)
{
    if (outsideUnit(innerRadius)) {
        return failure(ErrorKind::InvalidArgument, QStringLiteral("innerRadius must be from 0 to 1"));
    }
    if (outsideUnit(progress)) {
        return failure(ErrorKind::InvalidArgument, QStringLiteral("progress must be from 0 to 1"));
    }
    if (count < 1) {
        return failure(ErrorKind::InvalidArgument, QStringLiteral("count must be > 0"));
    }
    auto step = wholeStep(count);
    if (!step) {
        return failure(step.error());
    }
    std::vector<Petal> petals;
    const bool full = progress == 1.0;
    // Half as many idle petals as progress has reached: count 8 at 0.45 gives int(1.8) = 1.
    addIdle(petals, full ? count : static_cast<int>(progress * count * 0.5), *step, minAlpha);
    if (!full) {
        const double realStep = 360.0 / count;
        // Count 8 at 0.45 reaches 3.6 petals, so last is 4 and the alphas are 1, 1, 1, 0.6 and 0:
        // the petal in progress fades in.
        const int last = static_cast<int>(std::floor(progress * count + 0.5));
        for (int i = 0; i <= last; ++i) {
            petals.push_back({realStep * i, clampAlpha(count * progress - i)});
        }
    } else {
        addHeadAndTail(petals, count, count / 2, head);
    }
    return petals;
}

} // namespace tanvex::common::cupertino
