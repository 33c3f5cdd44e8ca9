/*
 * Computes where an accent message's tail and bubble go and how wide the bubble is. tailTop comes
 * first: its unrounded result is fed to both position functions, so each rounds once from the same
 * value. The free functions take overlay pixels, target sizes in dp and a density, which
 * bubbleOuterWidth divides by and which so must not be 0; AccentGeometry calls them with density 1
 * for QML.
 */
#include "app/theme/accent/AccentGeometry.h"

#include "app/texts/TextWithAccents.h"
#include "common/presentation/theme/AppColors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tanvex::app::accent {

int roundPx(double v)
{
    if (!std::isfinite(v)) {
        return 0;
    }
    // Halves go up for negative values too: -5.5 gives -5, where std::round would give -6.
    const double r = std::floor(v + 0.5);
    // Clamped while still a double, because converting a value outside int's range is undefined.
    return static_cast<int>(std::clamp(r, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

namespace {
double finite(double v)
{
    return std::isfinite(v) ? v : 0.0;
}
} // namespace

double tailTop(AccentPlacement::Value placement, double targetTopPx, double targetHeightDp, double density)
{
    // With density 2, a top of 200 px and a height of 40 dp, Below gives 200 + 80 + 16 = 296 and
    // Above gives 200 - 32 = 168.
    return placement == AccentPlacement::Below
               ? finite(targetTopPx) + finite(targetHeightDp) * density + kTailGapBelowDp * density
               : finite(targetTopPx) - kTailGapAboveDp * density;
}

QPoint tailPosition(QPointF targetTopLeftPx, QSizeF targetSizeDp, double tailTopPx, double overlayWidthPx,
                    double density)
{
    const int lower = roundPx(kTailSideMarginDp * density);
    const int upper = std::max(lower, roundPx(finite(overlayWidthPx)) - lower); // an empty range keeps the lower
    const int x =
        std::clamp(roundPx(finite(targetTopLeftPx.x()) + finite(targetSizeDp.width()) * density * 0.5), lower, upper);
    return {x, roundPx(tailTopPx)};
}

double bubbleOuterWidth(QSizeF overlaySizePx, double density)
{
    const double widthDp = finite(overlaySizePx.width()) / density;
    const bool wide = std::min(widthDp, finite(overlaySizePx.height()) / density) > 600;
    if (!wide) {
        return finite(overlaySizePx.width());
    }
    return (std::min(kBubbleMaxWidthDp, widthDp - 2 * kBubbleSideMarginDp) + 2 * kBubbleSideMarginDp) * density;
}

QPoint bubblePosition(QPointF targetTopLeftPx, QSizeF targetSizeDp, AccentPlacement::Value placement, double tailTopPx,
                      QSizeF bubbleSizePx, double overlayWidthPx, double density)
{
    const double w = finite(bubbleSizePx.width());
    // A bubble wider than the overlay gets the range 0 to 0 and starts at the left edge.
    const int maxX = std::max(0, roundPx(finite(overlayWidthPx) - w));
    const int x =
        std::clamp(roundPx(finite(targetTopLeftPx.x()) + (finite(targetSizeDp.width()) * density - w) * 0.5), 0, maxX);
    // Unlike x, y is not held inside the overlay, so a tall bubble above a high target can get a
    // negative y.
    const int y = placement == AccentPlacement::Below
                      ? roundPx(tailTopPx + kBubbleBelowTailDp * density)
                      : roundPx(tailTopPx - finite(bubbleSizePx.height()) + kBubbleOverTailDp * density);
    return {x, y};
}

} // namespace tanvex::app::accent

namespace tanvex::app {

double AccentGeometry::tailTop(int placement, double targetTop, double targetHeight) const
{
    return accent::tailTop(static_cast<AccentPlacement::Value>(placement), targetTop, targetHeight, 1);
}

QPoint AccentGeometry::tailPosition(QPointF targetTopLeft, QSizeF targetSize, double tailTop, double overlayWidth) const
{
    return accent::tailPosition(targetTopLeft, targetSize, tailTop, overlayWidth, 1);
}

double AccentGeometry::bubbleOuterWidth(QSizeF overlaySize) const
{
    return accent::bubbleOuterWidth(overlaySize, 1);
}

QPoint AccentGeometry::bubblePosition(QPointF targetTopLeft, QSizeF targetSize, int placement, double tailTop,
                                      QSizeF bubbleSize, double overlayWidth) const
{
    return accent::bubblePosition(targetTopLeft, targetSize, static_cast<AccentPlacement::Value>(placement), tailTop,
                                  bubbleSize, overlayWidth, 1);
}

QString AccentGeometry::accentedHtml(const QString& text, const QString& accents) const
{
    return resTextWithAccents(text, accents,
                              StyleSpan{.weight = 600,
                                        .color = common::presentation::AppColors::Default.text1.toQColor()})
        .toHtml();
}

} // namespace tanvex::app
