#pragma once

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/CoroutineScope.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <stdexcept>

namespace tanvex::common::coroutines {

// Runs the main thread's posted work until `done` holds or `realLimitMs` of real time passed
// (for background work in tests; never used to wait for a time limit).
template <class P>
bool processEventsUntil(P done, int realLimitMs = 10000)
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

// Lets the work that is ready now happen, `rounds` times over (each round may make more ready):
// the main thread's posted events, then the virtual clock's timers that are due. Never moves
// the clock.
inline void settle(VirtualClock& clock, int rounds = 5)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents();
        clock.runCurrent();
    }
}

// Runs `task` to its end on the virtual clock: posted work is processed, and when nothing else
// can happen the clock jumps to the next timer. Returns the task's value or rethrows its failure.
template <class T>
T runTest(VirtualClock& vclock, Task<T> task, int realLimitMs = 20000)
{
    auto scope = CoroutineScope::create(false);
    auto deferred = scope.async(std::move(task));
    QElapsedTimer timer;
    timer.start();
    while (!deferred.isCompleted()) {
        if (timer.elapsed() > realLimitMs) {
            scope.cancel();
            throw std::runtime_error("runTest: the task did not finish");
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (deferred.isCompleted()) {
            break;
        }
        if (!vclock.advanceToNext()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        }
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
