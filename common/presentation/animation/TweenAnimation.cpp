/*
 * Runs a tween as a coroutine that reads the clock on each pass, so a late wake-up does not
 * lengthen the animation. With a total of zero it delivers `to` at once without suspending.
 */
#include "common/presentation/animation/TweenAnimation.h"

#include "common/core/coroutines/Delay.h"
#include "common/presentation/animation/FrameTimer.h"

#include <algorithm>

namespace tanvex::common::animation {

coroutines::Task<void> animateTween(double from, double to, Tween spec, std::function<void(double)> onFrame)
{
    const qint64 start = FrameTimer::now();
    const qint64 total = spec.totalMs();
    while (true) {
        const qint64 elapsed = FrameTimer::now() - start;
        if (elapsed >= total) {
            onFrame(to);
            co_return;
        }
        onFrame(from + (to - from) * spec.fractionAt(elapsed));
        // For 100 ms, the wait after the frame at 96 is only 4 ms.
        co_await coroutines::delay(std::min(FrameTimer::FrameMs, total - elapsed));
    }
}

} // namespace tanvex::common::animation
