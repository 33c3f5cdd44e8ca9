/*
 * Turns the Qt event loop by hand for tests until a condition holds, real time runs out or a
 * number of rounds is done. Limits are measured in real time, even where the loop moves a virtual
 * clock.
 */
#include "common/core/coroutines/TestDriver.h"

#include "common/core/coroutines/Background.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace tanvex::common::coroutines {

bool processEventsUntil(const std::function<bool()>& done, int realLimitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > realLimitMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void settle(VirtualClock& clock, int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents();
        clock.runCurrent();
    }
}

namespace detail {

bool runOnVirtualTime(VirtualClock& clock, const std::function<bool()>& completed, int realLimitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!completed()) {
        if (timer.elapsed() > realLimitMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Checked again so that a task finished by these events does not still move the clock.
        if (completed()) {
            break;
        }
        // Time moves only when nothing real can still happen first.
        if (backgroundWorkInFlight() > 0 || !clock.advanceToNext()) {
            // Reached while background work runs, when || skips advanceToNext(), or when that call
            // returns false.
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        }
    }
    return true;
}

} // namespace detail

} // namespace tanvex::common::coroutines
