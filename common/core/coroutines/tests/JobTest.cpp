/*
 * Launches coroutines into scopes on a virtual clock and checks how their jobs finish, fail, get
 * cancelled and wait for each other. The bodies append to a log or set locals when they get past a
 * suspension point, and the assertions then compare what ran and in which order. Waits make
 * progress when a test calls advanceBy or passes the clock to runTest, so the millisecond figures
 * decide the order of events without real waiting. The cross-thread case at the end depends on
 * this thread's event loop instead.
 */
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/TestDriver.h"

#include <gtest/gtest.h>

#include <QThread>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace tanvex::common::coroutines;

namespace {

// Calls fn from the destructor, so it fires whether the enclosing frame returns, throws or is
// destroyed while suspended. fn must not be empty, since the call would throw out of a destructor
// and terminate. A copy would run fn a second time.
struct OnExit {
    std::function<void()> fn;
    ~OnExit() { fn(); }
};

class JobTest : public ::testing::Test {
protected:
    // As a fixture member it outlives the scopes a test body declares, so their cancellation on
    // destruction still finds the clock in place.
    ScopedVirtualClock clock;
    std::vector<std::string> log;
};

TEST_F(JobTest, LaunchRunsAtOnceUntilFirstSuspensionThenOnVirtualTime)
{
    OwnedScope scope;
    auto job = scope->launch([this]() -> Task<void> {
        log.push_back("start");
        co_await delay(1000);
        log.push_back("after 1s");
        co_await delay(500);
        log.push_back("after 1.5s");
    });
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    // Checks both sides of the deadline: at 999 the 1000 ms wait still holds, one more millisecond
    // ends it. The second delay counts from that resumption, so it is due at 1500.
    clock->advanceBy(999);
    EXPECT_EQ(log.size(), 1u);
    clock->advanceBy(1);
    EXPECT_EQ(log.back(), "after 1s");
    clock->advanceBy(500);
    EXPECT_EQ(log.back(), "after 1.5s");
    EXPECT_TRUE(job.isCompleted());
    EXPECT_FALSE(job.isCancelled());
}

TEST_F(JobTest, CancelStopsPendingStepsAndRunsCleanUpAtOnce)
{
    OwnedScope scope;
    auto job = scope->launch([this]() -> Task<void> {
        // Declared outside the try block, so it is destroyed only after the handler has run; that
        // gives the order "caught", then "cleanup".
        OnExit cleanup{[this] { log.push_back("cleanup"); }};
        try {
            co_await delay(13000);
            log.push_back("never");
        } catch (const CancelledError&) {
            log.push_back("caught");
            throw;
        }
    });
    job.cancel();
    // The 13 s wait ended now, not when its timer would have fired.
    EXPECT_EQ(log, (std::vector<std::string>{"caught", "cleanup"}));
    EXPECT_TRUE(job.isCompleted());
    EXPECT_TRUE(job.isCancelled());
    // Cancelling also takes the timer off the clock, rather than leaving it to fire at 13000 for a
    // frame that is gone.
    EXPECT_EQ(clock->pendingTimers(), 0u);
}

TEST_F(JobTest, JoinWaitsForSuspendingCleanUpOfCancelledWork)
{
    OwnedScope scope;
    auto worker = scope->launch([this]() -> Task<void> {
        // Swallowing the cancellation does not undo it. The body goes on to its clean-up, but the
        // job stays cancelled.
        try {
            co_await delay(10000);
        } catch (const CancelledError&) {
        }
        // The log goes in as a parameter, which is copied into the coroutine frame, so the block
        // does not depend on a closure's captures.
        co_await withNonCancellable([](std::vector<std::string>* log) -> Task<void> {
            co_await delay(200);
            log->push_back("cleanup done");
        }(&log));
        co_await delay(1); // the job is cancelled: this throws
        log.push_back("never");
    });
    auto joiner = scope->launch([this, worker]() -> Task<void> {
        worker.cancel();
        co_await worker.join();
        log.push_back("joined");
    });
    // Cancelling ran inside the joiner's launch: the worker left its 10000 ms wait and suspended
    // again in the 200 ms clean-up. The joiner is now held in join(), so nothing has been logged
    // yet.
    EXPECT_TRUE(log.empty());
    clock->advanceBy(200);
    EXPECT_EQ(log, (std::vector<std::string>{"cleanup done", "joined"}));
    EXPECT_TRUE(joiner.isCompleted());
}

TEST_F(JobTest, SupervisorScopeReportsFailingChildAndKeepsSiblings)
{
    std::vector<std::string> reports;
    // The first argument makes this a supervisor: a child's failure goes to the handler and leaves
    // the siblings and the scope running. With false, as in the next test, the failure cancels
    // them.
    OwnedScope scope(true, [&](std::exception_ptr e) {
        // An exception_ptr cannot be inspected directly; rethrowing it is the way to reach the
        // message.
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            reports.emplace_back(ex.what());
        }
    });
    auto failing = scope->launch([]() -> Task<void> {
        co_await delay(100);
        throw std::runtime_error("boom");
    });
    auto sibling = scope->launch([this]() -> Task<void> {
        co_await delay(200);
        log.push_back("sibling done");
    });
    auto cancelled = scope->launch([]() -> Task<void> { co_await delay(10000); });
    cancelled.cancel();
    // Passes the failure at 100 and the sibling's end at 200, so the sibling has to survive the
    // failure to be logged.
    clock->advanceBy(300);
    EXPECT_EQ(reports, (std::vector<std::string>{"boom"})); // the cancelled child made no report
    EXPECT_EQ(log, (std::vector<std::string>{"sibling done"}));
    EXPECT_TRUE(scope->isActive());
    EXPECT_TRUE(failing.isCompleted());
}

TEST_F(JobTest, PlainScopeFailureCancelsSiblingsAndTheScope)
{
    int reports = 0;
    auto scope = CoroutineScope::create(false, [&](std::exception_ptr) { ++reports; });
    scope.launch([]() -> Task<void> {
        co_await delay(100);
        throw std::runtime_error("boom");
    });
    auto sibling = scope.launch([this]() -> Task<void> {
        co_await delay(200);
        log.push_back("never");
    });
    clock->advanceBy(300);
    // The failure at 100 cancels the sibling, which was due at 200. Its cancellation is not
    // counted as a second failure, so the count stays at 1.
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(sibling.isCancelled());
    EXPECT_FALSE(scope.isActive());
}

// Launching into a cancelled scope still returns a job, already completed and cancelled, so a
// caller can query it like any other.
TEST_F(JobTest, LaunchIntoCancelledScopeNeverRunsTheBody)
{
    auto scope = CoroutineScope::create();
    scope.cancel();
    auto job = scope.launch([this]() -> Task<void> {
        log.push_back("ran");
        // Makes the lambda a coroutine; without a co_ keyword it would be a plain function that
        // returns no Task.
        co_return;
    });
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(job.isCompleted());
    EXPECT_TRUE(job.isCancelled());
}

TEST_F(JobTest, TwoScopesAreIndependent)
{
    OwnedScope a;
    OwnedScope b;
    a->cancel();
    EXPECT_FALSE(a->isActive());
    EXPECT_TRUE(b->isActive());
}

// The block itself returns at once, but coroutineScope waits for the children it launched. The
// failure at 10 cancels the sibling waiting until 1000, whose OnExit runs, and the exception then
// comes out of the co_await.
TEST_F(JobTest, CoroutineScopeRethrowsChildFailureAfterCancellingSiblings)
{
    std::string caught;
    // A coroutine lambda reads its captures through the closure object, so the closure has to
    // outlive the frame. This named local does, as runTest finishes before it goes out of scope.
    auto outcome = [this, &caught]() -> Task<void> {
        try {
            co_await coroutineScope([this](CoroutineScope s) -> Task<void> {
                s.launch([this]() -> Task<void> {
                    OnExit e{[this] { log.push_back("sibling cleanup"); }};
                    co_await delay(1000);
                    log.push_back("never");
                });
                s.launch([]() -> Task<void> {
                    co_await delay(10);
                    throw std::runtime_error("child failed");
                });
                co_return;
            });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    };
    runTest(*clock, outcome());
    EXPECT_EQ(caught, "child failed");
    EXPECT_EQ(log, (std::vector<std::string>{"sibling cleanup"}));
}

// Unlike coroutineScope, the failure at 10 is not thrown from the co_await. It reaches the outer
// scope's handler, the other child finishes at 50, and only then does the body log "all done".
TEST_F(JobTest, SupervisorScopeWaitsForAllChildrenAndReportsFailures)
{
    std::vector<std::string> reports;
    auto scope = CoroutineScope::create(true, [&](std::exception_ptr) { reports.push_back("report"); });
    auto job = scope.launch([this]() -> Task<void> {
        co_await supervisorScope([this](CoroutineScope s) -> Task<void> {
            s.launch([]() -> Task<void> {
                co_await delay(10);
                throw std::runtime_error("one failed");
            });
            s.launch([this]() -> Task<void> {
                co_await delay(50);
                log.push_back("other finished");
            });
            co_return;
        });
        log.push_back("all done");
    });
    clock->advanceBy(100);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"other finished", "all done"}));
    EXPECT_TRUE(job.isCompleted());
}

TEST_F(JobTest, AsyncDeliversValueAndFailure)
{
    auto scope = CoroutineScope::create();
    auto value = scope.async([]() -> Task<int> {
        co_await delay(5);
        co_return 42;
    });
    // Both coroutines start here, before either is awaited, so their 5 ms waits overlap. The
    // failure is kept in the deferred and thrown where it is awaited.
    auto failed = scope.async([]() -> Task<int> {
        co_await delay(5);
        throw std::runtime_error("nope");
    });
    int got = 0;
    std::string error;
    auto test = [&]() -> Task<void> {
        got = co_await value.await();
        try {
            (void)co_await failed.await();
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
    };
    runTest(*clock, test());
    EXPECT_EQ(got, 42);
    EXPECT_EQ(error, "nope");
    scope.cancel();
}

TEST_F(JobTest, TakeCompletedGivesTheValueTheFailureOrCancellationAndRefusesARunningDeferred)
{
    auto scope = CoroutineScope::create();
    // A unique_ptr cannot be copied, so this also checks that the result is moved all the way out
    // to the caller.
    auto value = scope.async([]() -> Task<std::unique_ptr<int>> {
        co_await delay(5);
        co_return std::make_unique<int>(7);
    });
    auto failed = scope.async([]() -> Task<int> {
        co_await delay(5);
        throw std::runtime_error("nope");
    });
    auto cancelled = scope.async([]() -> Task<void> { co_await delay(1000); });
    // At time 0 the coroutine is still in its 5 ms wait. takeCompleted does not block for the
    // result; it throws logic_error.
    EXPECT_THROW(value.takeCompleted(), std::logic_error);
    cancelled.cancel();
    clock->advanceBy(5);
    // Stops here if any of them is still running, because takeCompleted would then throw
    // logic_error and hide the real cause. The cancelled one is complete long before its 1000 ms
    // are up.
    ASSERT_TRUE(value.isCompleted() && failed.isCompleted() && cancelled.isCompleted());
    EXPECT_EQ(*value.takeCompleted(), 7);
    EXPECT_THROW(failed.takeCompleted(), std::runtime_error);
    EXPECT_THROW(cancelled.takeCompleted(), CancelledError);
    scope.cancel();
}

// The exception crosses two levels: out of inner at the co_await within the sum, then out of outer
// to the caller of runTest.
TEST_F(JobTest, ExceptionsPropagateThroughAwaitedTasks)
{
    auto inner = []() -> Task<int> {
        co_await delay(1);
        throw std::logic_error("deep");
    };
    auto outer = [&]() -> Task<int> { co_return 1 + co_await inner(); };
    EXPECT_THROW(runTest(*clock, outer()), std::logic_error);
}

TEST_F(JobTest, StepsAfterANonCancellableBlockDoNotRunOnceTheJobWasCancelled)
{
    OwnedScope scope;
    auto job = scope->launch([this]() -> Task<void> {
        co_await withNonCancellable([](std::vector<std::string>* log) -> Task<void> {
            co_await delay(100);
            log->push_back("clean-up");
        }(&log));
        // A plain statement with no wait of its own, so the cancellation has to surface as the
        // non-cancellable block ends, at 100, to keep it from running.
        log.push_back("pending step");
    });
    job.cancel();
    EXPECT_FALSE(job.isCompleted()); // the block goes on
    clock->advanceBy(100);
    EXPECT_EQ(log, (std::vector<std::string>{"clean-up"}));
    EXPECT_TRUE(job.isCompleted());

    // The value of a block in a job that was not cancelled comes through.
    int got = runTest(*clock, withNonCancellable([]() -> Task<int> {
        co_await delay(5);
        co_return 5;
    }()));
    EXPECT_EQ(got, 5);
}

// Records what reaches an exception handler or the kit's non-fatal hook.
struct Reports {
    std::vector<std::string> seen;
    // The handler keeps a pointer to this object, so the Reports must stay where it is and outlive
    // whatever holds the handler. The tests declare it before the scope for that reason.
    ExceptionHandler handler()
    {
        return [this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                seen.emplace_back(x.what());
            }
        };
    }
};

// The failure at 10 cancels the second child, whose handler replaces the cancellation with an
// error of its own. coroutineScope can rethrow only one exception, so it gives the first to its
// caller and passes the second to the outer scope's handler.
TEST_F(JobTest, ALaterFailureInACoroutineScopeIsKeptAndReportedNotDropped)
{
    Reports reports;
    OwnedScope scope(true, reports.handler());
    std::string rethrown;
    scope->launch([&]() -> Task<void> {
        try {
            co_await coroutineScope([](CoroutineScope s) -> Task<void> {
                s.launch([]() -> Task<void> {
                    co_await delay(10);
                    throw std::runtime_error("first");
                });
                s.launch([]() -> Task<void> {
                    try {
                        co_await delay(1000);
                    } catch (const CancelledError&) {
                        throw std::runtime_error("second, from clean-up");
                    }
                });
                co_return;
            });
        } catch (const std::exception& e) {
            rethrown = e.what();
        }
    });
    clock->advanceBy(10);
    EXPECT_EQ(rethrown, "first");
    EXPECT_EQ(reports.seen, (std::vector<std::string>{"second, from clean-up"}));
}

class NonFatalHookTest : public JobTest {
protected:
    void SetUp() override { setNonFatalHook(hooked.handler()); }
    // The hook is set outside the fixture and points at hooked, so it must be cleared before the
    // fixture is destroyed, or a later failure would write into a dead object.
    void TearDown() override { setNonFatalHook({}); }
    Reports hooked;
};

TEST_F(NonFatalHookTest, AThrowingHandlerIsReportedAsNonFatalAndTheScopeGoesOn)
{
    // Throws back the very exception it was given, which is why the hook sees the message "work
    // failed".
    OwnedScope scope(true, [](std::exception_ptr e) { std::rethrow_exception(e); });
    scope->launch([]() -> Task<void> {
        co_await delay(1);
        throw std::runtime_error("work failed");
    });
    // Due at 5, after the failure at 1, so it turns true only if the throwing handler did not
    // bring the scope down.
    bool siblingDone = false;
    scope->launch([&]() -> Task<void> {
        co_await delay(5);
        siblingDone = true;
    });
    clock->advanceBy(5);
    EXPECT_EQ(hooked.seen, (std::vector<std::string>{"work failed"})); // what the handler threw
    EXPECT_TRUE(siblingDone);
    EXPECT_TRUE(scope->isActive());
}

TEST_F(NonFatalHookTest, FailuresWithoutAHandlerGoToTheHookButCancellationsDoNot)
{
    // Has no handler, so the logic_error falls through to the hook. The job cancelled below adds
    // no entry.
    OwnedScope scope;
    scope->launch([]() -> Task<void> {
        co_await delay(1);
        throw std::logic_error("nobody handles this");
    });
    auto cancelled = scope->launch([]() -> Task<void> { co_await delay(100); });
    cancelled.cancel();
    clock->advanceBy(1);
    EXPECT_EQ(hooked.seen, (std::vector<std::string>{"nobody handles this"}));
}

TEST_F(JobTest, CancelFromAnotherThreadIsCarriedOutOnTheJobsThread)
{
    OwnedScope scope;
    QThread* cleanedUpOn = nullptr;
    auto job = scope->launch([&]() -> Task<void> {
        try {
            // The clock is not advanced in this test, so only the cancellation can end this wait.
            co_await delay(100000);
        } catch (const CancelledError&) {
            cleanedUpOn = QThread::currentThread();
            throw;
        }
    });
    std::thread other([job] { job.cancel(); });
    // Joining first means the cancel() call has returned, and an early exit from the ASSERT cannot
    // destroy a joinable std::thread. The clean-up itself still needs this thread's event loop,
    // which processEventsUntil runs.
    other.join();
    ASSERT_TRUE(processEventsUntil([&] { return job.isCompleted(); }));
    EXPECT_EQ(cleanedUpOn, QThread::currentThread());
}

} // namespace
