/*
 * Exercises the mutex, the one-shot signal and background work with coroutines that wait, get
 * cancelled and resume. Each test launches coroutines into the fixture's scope. They record what
 * happened in the log or in captured locals, and the test compares that record afterwards. A
 * launched coroutine runs at once up to its first suspension, so launch order is also arrival
 * order at a lock. Delays move only with the virtual clock, while background work uses real
 * threads and needs the event loop to be pumped.
 */
#include "common/core/coroutines/Background.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/Sync.h"
#include "common/core/coroutines/TestDriver.h"

#include <QThread>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace tanvex::common::coroutines;

namespace {

class SyncTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the scope goes before the clock its delays run
    // on.
    ScopedVirtualClock clock;
    OwnedScope scope;
    std::vector<std::string> log;
};

TEST_F(SyncTest, MutexGrantsTheLockInArrivalOrder)
{
    Mutex mutex;
    // The captures live in the lambda object, not in the coroutine frame, so this named lambda has
    // to outlive the workers. The name is passed by value and is copied into each frame.
    auto worker = [&](std::string name, qint64 work) -> Task<void> {
        auto guard = co_await mutex.lock();
        log.push_back(name + " in");
        co_await delay(work);
        log.push_back(name + " out");
    };
    // The work gets shorter from a to c, so a queue ordered by anything but arrival would show in
    // the log. The holders finish at 100, 110 and 111 ms.
    scope->launch(worker("a", 100));
    scope->launch(worker("b", 10));
    scope->launch(worker("c", 1));
    clock->advanceUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"a in", "a out", "b in", "b out", "c in", "c out"}));
    EXPECT_FALSE(mutex.isLocked());
}

TEST_F(SyncTest, CancelledWaiterLeavesTheQueueAndTheLockPassesOn)
{
    Mutex mutex;
    auto worker = [&](std::string name) -> Task<void> {
        auto guard = co_await mutex.lock();
        log.push_back(name);
        co_await delay(100);
    };
    scope->launch(worker("a"));
    auto b = scope->launch(worker("b"));
    scope->launch(worker("c"));
    // At this point a holds the lock and b is still queued, so b must drop out without ever being
    // granted it.
    b.cancel();
    clock->advanceUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    EXPECT_FALSE(mutex.isLocked());
}

TEST_F(SyncTest, LockGrantedToAWaiterCancelledBeforeItRanIsHandedOn)
{
    Mutex mutex;
    ASSERT_TRUE(mutex.tryLock());
    auto b = scope->launch([&]() -> Task<void> {
        auto guard = co_await mutex.lock();
        log.push_back("b");
    });
    scope->launch([&]() -> Task<void> {
        auto guard = co_await mutex.lock();
        log.push_back("c");
    });
    {
        DispatchRegion region; // grant and cancel before b gets to run
        // Taken by tryLock() without a guard, so it is released by hand. The grant goes to b,
        // which cannot run until the region closes. If the cancelled b kept the grant, c would
        // wait forever and the mutex would stay locked.
        mutex.unlock();
        b.cancel();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"c"}));
    EXPECT_FALSE(mutex.isLocked());
}

TEST_F(SyncTest, CompletableSignalReleasesWaitersOnceAndLaterWaitersPass)
{
    CompletableSignal gate;
    int passed = 0;
    auto waiter = [&]() -> Task<void> {
        co_await gate.wait();
        ++passed;
    };
    scope->launch(waiter());
    scope->launch(waiter());
    EXPECT_EQ(passed, 0);
    gate.complete();
    // Completing twice must not release anyone again: passed stays at 2.
    gate.complete();
    EXPECT_EQ(passed, 2);
    scope->launch(waiter());
    EXPECT_EQ(passed, 3);
}

TEST_F(SyncTest, BackgroundWorkRunsOffTheMainThreadAndResumesOnIt)
{
    QThread* mainThread = QThread::currentThread();
    QThread* workerThread = nullptr;
    QThread* resumedOn = nullptr;
    int value = 0;
    auto job = scope->launch([&]() -> Task<void> {
        value = co_await onBackground([&]() {
            workerThread = QThread::currentThread();
            return 21 * 2;
        });
        resumedOn = QThread::currentThread();
    });
    // The resumption arrives through this thread's event loop, which the virtual clock does not
    // drive. The captured locals are read only once the job has completed.
    ASSERT_TRUE(processEventsUntil([&] { return job.isCompleted(); }));
    EXPECT_EQ(value, 42);
    EXPECT_NE(workerThread, mainThread);
    EXPECT_EQ(resumedOn, mainThread);
}

TEST_F(SyncTest, BackgroundFailureAndCancellationReachTheCaller)
{
    std::string error;
    bool cancelled = false;
    auto failing = scope->launch([&]() -> Task<void> {
        try {
            // The exception is thrown on the worker thread and must surface at this co_await.
            co_await onBackground([]() -> int { throw std::runtime_error("disk full"); });
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
    });
    auto cancelledJob = scope->launch([&]() -> Task<void> {
        try {
            co_await onBackground([]() { return 1; });
        } catch (const CancelledError&) {
            cancelled = true;
            // Rethrown so that the job still ends as cancelled after noting it.
            throw;
        }
    });
    cancelledJob.cancel();
    ASSERT_TRUE(processEventsUntil([&] { return failing.isCompleted() && cancelledJob.isCompleted(); }));
    EXPECT_EQ(error, "disk full");
    EXPECT_TRUE(cancelled);
}

TEST_F(SyncTest, CancelledWaitersOfASignalThatNeverCompletesLeaveAtOnce)
{
    CompletableSignal gate;
    for (int i = 0; i < 100; ++i) {
        auto job = scope->launch([&]() -> Task<void> { co_await gate.wait(); });
        job.cancel();
    }
    // The gate never completes, so the count is zero only if each cancelled waiter removed its own
    // entry.
    EXPECT_EQ(gate.waiterCount(), 0u);
}

TEST_F(SyncTest, RunTestMovesNoVirtualTimeWhileBackgroundWorkIsInFlight)
{
    auto work = []() -> Task<int> {
        co_return co_await onBackground([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30)); // stands in for real work
            return 42;
        });
    };
    // The limit runs on virtual time but the work takes real time. If runTest() jumped to the next
    // timer while the worker was busy, the clock would reach 5000 and the result would be none
    // instead of 42.
    EXPECT_EQ(runTest(*clock, withTimeout(5000, work())), std::optional<int>(42));
    EXPECT_EQ(clock->monotonicMs(), 0);
    EXPECT_EQ(backgroundWorkInFlight(), 0);
}

} // namespace
