/*
 * Picks layout widths and text scales from the window size alone, without keeping state. The width
 * functions return either a fixed width or none, and the thresholds go by width, height or the
 * smaller side, so one window can be wide and short at once.
 */
#include "common/presentation/uikit/SizeAdaptive.h"

#include <algorithm>

namespace tanvex::common::uikit::size {

double minDimension(QSizeF window)
{
    return window.width() < window.height() ? window.width() : window.height();
}

bool isWide(QSizeF window)
{
    return minDimension(window) > 600.0;
}

bool isShort(QSizeF window)
{
    return window.height() < 720.0;
}

Width defaultButtonWidthForButton(QSizeF window, double padding, double maxWidth)
{
    if (window.width() <= 500.0) {
        return {std::nullopt, padding};
    }
    return {std::min(maxWidth, window.width() - 2 * padding), padding};
}

Width defaultButtonWidth(QSizeF window, double padding, double maxWidth)
{
    if (!isWide(window)) {
        return {std::nullopt, padding};
    }
    return {std::min(maxWidth, window.width() - 2 * padding), padding};
}

Width illustrationWidth(QSizeF window, double padding, double fraction, std::optional<double> minWidth)
{
    if (!isWide(window)) {
        return {std::nullopt, padding};
    }
    double width = minDimension(window) * fraction;
    if (minWidth && *minWidth > width) {
        width = *minWidth;
    }
    return {width, 0};
}

double scale(QSizeF window, double textSize)
{
    const double s = minDimension(window);
    if (s <= 500.0) {
        return textSize;
    }
    // The factor exceeds 1 only from a smaller side of about 758: 800 gives 1.056, while 700 gives
    // 0.924 and is held at 1 so that it does not shrink the text.
    return textSize * std::max(1.0, s / 500.0 * 0.66);
}

double downScaleForShorts(QSizeF window, double value)
{
    return isShort(window) ? value * window.height() / 1080.0 : value;
}

} // namespace tanvex::common::uikit::size
