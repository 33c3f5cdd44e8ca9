/*
 * Pins down what a time limit does to the work it wraps: none when the limit passes first, the
 * value when the work wins, and the caller's own cancellation passed through unchanged. Time is
 * virtual, so limits of many seconds are checked to the millisecond without waiting. Tests that
 * need to stop partway launch into a local scope and advance the clock by hand, while the others
 * let runTest() drive the clock until the task ends. The clock keeps its reading between runs
 * within one test.
 */
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/TestDriver.h"

#include <gtest/gtest.h>

using namespace tanvex::common::coroutines;
using tanvex::common::ErrorKind;

namespace {

class TimeoutTest : public ::testing::Test {
protected:
    ScopedVirtualClock clock;
    std::vector<std::string> log;

    // Work whose log tells how it ended. Running to the end logs "finished" and then "cleanup",
    // while cancellation during the delay logs "cleanup" alone, because destroying the local still
    // runs its destructor.
    Task<int> slow(qint64 ms, int value)
    {
        struct Cleanup {
            std::vector<std::string>* log;
            ~Cleanup() { log->push_back("cleanup"); }
        } cleanup{&log};
        co_await delay(ms);
        log.push_back("finished");
        co_return value;
    }
};

TEST_F(TimeoutTest, LimitPassingFirstCancelsWorkAndGivesNone)
{
    // Starts at 7 so that "not assigned yet" can be told from the none assigned when the limit
    // passes.
    std::optional<int> result = 7;
    OwnedScope scope;
    scope->launch([&]() -> Task<void> { result = co_await withTimeout(13000, slow(20000, 1)); });
    // One millisecond short of the limit nothing may have happened; the next step reaches exactly
    // 13000.
    clock->advanceBy(12999);
    EXPECT_EQ(result, 7);
    clock->advanceBy(1);
    EXPECT_EQ(result, std::nullopt);
    EXPECT_EQ(log, (std::vector<std::string>{"cleanup"})); // pending step never ran
    // Both timers must be gone: the limit's own and the 20000 ms delay of the cancelled work.
    EXPECT_EQ(clock->pendingTimers(), 0u);
}

TEST_F(TimeoutTest, WorkFinishingFirstGivesItsValueAndStopsTheTimer)
{
    auto r = runTest(*clock, withTimeout(13000, slow(100, 5)));
    EXPECT_EQ(r, 5);
    // The clock stops at 100, so the unused 13000 ms limit neither held up the result nor stayed
    // pending.
    EXPECT_EQ(clock->monotonicMs(), 100);
    EXPECT_EQ(clock->pendingTimers(), 0u);
}

TEST_F(TimeoutTest, VoidWorkReportsWhetherItCompleted)
{
    auto quick = []() -> Task<void> { co_await delay(10); };
    auto stuck = []() -> Task<void> { co_await delay(100000); };
    // Work without a value gives a result that tests true when it finished. Limits count from the
    // moment they start: this run ends at 10, so the next limit passes at 60.
    EXPECT_TRUE(runTest(*clock, withTimeout(50, quick())));
    EXPECT_FALSE(runTest(*clock, withTimeout(50, stuck())));
}

TEST_F(TimeoutTest, CallerCancellationIsPassedOnNotTurnedIntoNone)
{
    bool sawNone = false;
    bool sawCancel = false;
    OwnedScope scope;
    auto job = scope->launch([&]() -> Task<void> {
        try {
            auto r = co_await withTimeout(10000, slow(20000, 1));
            sawNone = !r.has_value();
        } catch (const CancelledError&) {
            sawCancel = true;
            // Passed on so that the job itself ends as cancelled.
            throw;
        }
    });
    clock->advanceBy(500);
    // At 500 neither the 10000 limit nor the 20000 delay is due, so the caller is the only source
    // of cancellation. It must arrive as an exception during cancel(), with no further clock
    // movement.
    job.cancel();
    EXPECT_TRUE(sawCancel);
    EXPECT_FALSE(sawNone);
}

TEST_F(TimeoutTest, NestedLimitsEachGiveNoneAtTheirOwnTime)
{
    std::vector<std::pair<qint64, bool>> seen;
    auto inner = [&]() -> Task<int> {
        auto r = co_await withTimeout(100, slow(1000, 1));
        // The inner limit passes at 100 and gives none here only, so this coroutine carries on
        // into its next delay, which would last until 1100. The outer limit cuts that short at
        // 300.
        seen.emplace_back(clock->monotonicMs(), r.has_value());
        co_await delay(1000);
        co_return 2;
    };
    auto outer = runTest(*clock, withTimeout(300, inner()));
    EXPECT_EQ(outer, std::nullopt);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (std::pair<qint64, bool>{100, false}));
    EXPECT_EQ(clock->monotonicMs(), 300);
}

TEST_F(TimeoutTest, RunCatchingTurnsOwnTimeLimitIntoFailureButPassesCallerCancellation)
{
    auto limited = [&]() -> Task<int> { co_return co_await withTimeoutOrThrow(100, slow(1000, 1)); };
    // The limit sits inside the catching wrapper, so its exception is a failure of the work and
    // becomes an error value. In the last part of this test the cancellation comes from outside
    // the wrapper and has to pass through it.
    auto result = runTest(*clock, runCatchingCancellable(limited()));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, ErrorKind::Timeout);

    auto failing = []() -> Task<int> {
        co_await delay(1);
        throw std::runtime_error("bad");
    };
    auto failed = runTest(*clock, runCatchingCancellable(failing()));
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().message, "bad");

    bool propagated = false;
    OwnedScope scope;
    auto job = scope->launch([&]() -> Task<void> {
        try {
            (void)co_await runCatchingCancellable(slow(1000, 1));
        } catch (const CancelledError&) {
            propagated = true;
        }
    });
    job.cancel();
    EXPECT_TRUE(propagated);
}

TEST_F(TimeoutTest, ALimitThatHasPassedAlreadyGivesNoneWithoutRunningTheWork)
{
    for (const qint64 limit : {qint64(0), qint64(-5)}) {
        SCOPED_TRACE(limit);
        bool ran = false;
        // Takes a pointer instead of capturing, so the address is kept in the coroutine frame.
        // Calling it only creates the task; the body would run when awaited, which is what the
        // flag detects.
        auto work = [](bool* ran) -> Task<int> {
            *ran = true;
            co_return 5;
        };
        std::optional<int> got = 99;
        std::string thrown;
        OwnedScope scope;
        // No clock step follows, as both calls must settle during the launch itself.
        scope->launch([&]() -> Task<void> {
            got = co_await withTimeout(limit, work(&ran));
            try {
                (void)co_await withTimeoutOrThrow(limit, work(&ran));
            } catch (const TimeoutCancelledError& e) {
                thrown = e.what();
            }
        });
        EXPECT_EQ(got, std::nullopt);
        EXPECT_FALSE(ran);
        EXPECT_FALSE(thrown.empty());
    }
}

TEST_F(TimeoutTest, WorkThatIgnoresItsPassedLimitStillGivesNone)
{
    auto stubborn = []() -> Task<int> {
        try {
            co_await delay(1000);
        } catch (const CancelledError&) {
        }
        co_return 3; // swallowed the cancellation: its value does not count
    };
    // The work catches the cancellation at 100 and returns 3, but the limit has already decided
    // the outcome.
    EXPECT_EQ(runTest(*clock, withTimeout(100, stubborn())), std::nullopt);
}

} // namespace
