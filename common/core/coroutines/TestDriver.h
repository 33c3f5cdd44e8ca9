#pragma once

// Test drivers of the coroutine kit (library tanvex_core_coroutines_testing, linked into every
// test). Not for the product: it drives the event loop by hand.

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/CoroutineScope.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <stdexcept>

namespace tanvex::common::coroutines {

// Runs the main thread's posted work until `done` holds or `realLimitMs` of real time passed
// (for background work in tests; never used to wait for a time limit).
bool processEventsUntil(const std::function<bool()>& done, int realLimitMs = 10000);

// Lets the work that is ready now happen, `rounds` times over (each round may make more ready):
// the main thread's posted events, then the virtual clock's timers that are due. Never moves
// the clock.
void settle(VirtualClock& clock, int rounds = 5);

namespace detail {
// runTest's loop: true when `completed` held before `realLimitMs` of real time passed.
bool runOnVirtualTime(VirtualClock& clock, const std::function<bool()>& completed, int realLimitMs);
} // namespace detail

// Runs `task` to its end on the virtual clock: posted work is processed, and when nothing else
// can happen the clock jumps to the next timer. Virtual time stands still while background work
// (onBackground) is in flight, so a limit never passes because real work takes real time.
// Returns the task's value or rethrows its failure.
template <class T>
T runTest(VirtualClock& vclock, Task<T> task, int realLimitMs = 20000)
{
    auto scope = CoroutineScope::create(false);
    auto deferred = scope.async(std::move(task));
    if (!detail::runOnVirtualTime(vclock, [&] { return deferred.isCompleted(); }, realLimitMs)) {
        scope.cancel();
        throw std::runtime_error("runTest: the task did not finish");
    }
    return deferred.takeCompleted();
}

// Runs `task` on the Qt event loop until it ends (real sockets, processes), never advancing a
// virtual clock, so no time limit under test fires.
template <class T>
T drive(Task<T> task, int realLimitMs = 30000)
{
    auto scope = CoroutineScope::create(false);
    auto deferred = scope.async(std::move(task));
    if (!processEventsUntil([&] { return deferred.isCompleted(); }, realLimitMs)) {
        scope.cancel();
        throw std::runtime_error("drive: the task did not finish");
    }
    return deferred.takeCompleted();
}

} // namespace tanvex::common::coroutines
