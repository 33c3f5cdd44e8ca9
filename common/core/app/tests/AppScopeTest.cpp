/*
 * Checks how the process-wide coroutine scopes report failures, how the application scope ends and
 * is replaced, and what reading an unset registry throws. A virtual clock drives the delays, and a
 * recording sink collects the text of each reported failure. The application scope and the sink
 * are global to the process, so a scope made by one test is still there for the next unless it is
 * ended.
 */
#include "common/core/app/App.h"
#include "common/core/app/UninitializedPropertyError.h"
#include "common/core/coroutines/Delay.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

using namespace tanvex::common;
using namespace tanvex::common::coroutines;

namespace {

class AppScopeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink captures this fixture, so TearDown has to take it out before the fixture goes;
        // an empty sink brings back the one that writes to the log.
        app::setNonFatalSink([this](std::exception_ptr e) {
            try {
                // Rethrowing is the way to read the text out of an exception_ptr. Something not
                // derived from std::exception would leave the sink, and reportNonFatal would catch
                // and log it.
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                reports.emplace_back(ex.what());
            }
        });
    }
    void TearDown() override { app::setNonFatalSink({}); }

    ScopedVirtualClock clock;
    std::vector<std::string> reports;
};

TEST_F(AppScopeTest, EachTanvexScopeIsIndependent)
{
    auto first = app::tanvexScope();
    auto second = app::tanvexScope();
    EXPECT_NE(first.job(), second.job());
    first.cancel();
    EXPECT_FALSE(first.isActive());
    EXPECT_TRUE(second.isActive());
    second.cancel();
}

// The failure comes at 100 ms and the sibling is due at 200 ms, so the sibling finishing shows
// that the failure did not cancel the scope.
TEST_F(AppScopeTest, FailingChildOfTheApplicationScopeIsReportedOnceAndSiblingsGoOn)
{
    const auto& scope = app::applicationScope();
    bool siblingDone = false;
    auto sibling = scope.launch([&]() -> Task<void> {
        co_await delay(200);
        siblingDone = true;
    });
    auto failing = scope.launch([]() -> Task<void> {
        co_await delay(100);
        throw std::runtime_error("boom");
    });
    clock->advanceBy(100);
    EXPECT_TRUE(failing.isCompleted());
    EXPECT_EQ(reports, std::vector<std::string>{"boom"});
    EXPECT_TRUE(scope.isActive());
    clock->advanceBy(100);
    EXPECT_TRUE(siblingDone);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(AppScopeTest, FailuresTheKitCannotHandToAHandlerAreNonFatalsToo)
{
    (void)app::tanvexScope();
    // A scope without a handler of its own, and a handler that fails itself.
    auto bare = CoroutineScope::create(true);
    // No handler takes this failure, so it reaches the sink through the hook that the first
    // tanvexScope call of the process installs.
    bare.launch([]() -> Task<void> {
        co_await delay(1);
        throw std::runtime_error("nobody's failure");
    });
    auto failingHandler =
        CoroutineScope::create(true, [](std::exception_ptr) { throw std::logic_error("the handler failed"); });
    failingHandler.launch([]() -> Task<void> {
        co_await delay(1);
        throw std::runtime_error("work failed");
    });
    clock->advanceBy(1);
    // The handler was given "work failed", so that text is not reported; what is reported is the
    // exception the handler itself threw.
    EXPECT_EQ(reports, (std::vector<std::string>{"nobody's failure", "the handler failed"}));
    EXPECT_TRUE(failingHandler.isActive());
    bare.cancel();
    failingHandler.cancel();
}

TEST_F(AppScopeTest, CancelledChildIsNotReported)
{
    auto job = app::applicationScope().launch([]() -> Task<void> { co_await delay(1000); });
    // The job is waiting in its delay, and cancelling ends it at once without the clock moving.
    job.cancel();
    EXPECT_TRUE(job.isCompleted());
    // Handed over directly, a cancellation is dropped before the sink is looked up.
    app::reportNonFatal(std::make_exception_ptr(CancelledError()));
    EXPECT_TRUE(reports.empty());
}

TEST_F(AppScopeTest, ConcurrentFirstReadersGetTheSameScope)
{
    // An earlier test may have left a scope; ending it makes both threads compete to create the
    // new one. The holder's mutex lets one create it and the other find it.
    app::endApplicationScope();
    CoroutineScope a;
    CoroutineScope b;
    std::thread t1([&] { a = app::applicationScope(); });
    std::thread t2([&] { b = app::applicationScope(); });
    t1.join();
    t2.join();
    ASSERT_TRUE(a);
    EXPECT_EQ(a.job(), b.job());
    EXPECT_EQ(a.job(), app::applicationScope().job());
}

// The end of the program: what waits in the application scope ends at once, its clean-up running
// while the program's objects are still there, and nothing of it is resumed afterwards.
TEST_F(AppScopeTest, EndingTheApplicationScopeEndsItsWorkAndTheNextOneIsNew)
{
    // This copy keeps the ended scope at hand, so its state and job can still be compared after
    // the application scope has been replaced.
    const auto ended = app::applicationScope();
    std::vector<std::string> log;
    auto waiting = ended.launch([&]() -> Task<void> {
        try {
            co_await delay(60000);
            log.emplace_back("woke");
        } catch (const CancelledError&) {
            log.emplace_back("clean-up");
            throw;
        }
    });
    auto cleaning = ended.launch([&]() -> Task<void> {
        // The flag carries the cancellation out of the handler, because C++ does not allow
        // co_await inside a catch block.
        bool cancelled = false;
        try {
            co_await delay(60000);
        } catch (const CancelledError&) {
            cancelled = true;
        }
        if (cancelled) {
            // This wait ignores the cancellation, so the job is still suspended when the scope is
            // cancelled; abandoning the scope is what keeps it from being resumed.
            co_await withNonCancellable([]() -> Task<void> { co_await delay(100); }());
            log.emplace_back("after the end"); // its owner is gone by now
        }
    });

    app::endApplicationScope();

    EXPECT_TRUE(waiting.isCompleted());
    EXPECT_FALSE(ended.isActive());
    EXPECT_EQ(log, std::vector<std::string>{"clean-up"});
    // Passes both the 100 ms and the 60000 ms deadlines, so a timer left behind would show up in
    // the log.
    clock->advanceBy(60000);
    EXPECT_EQ(log, std::vector<std::string>{"clean-up"});
    EXPECT_TRUE(cleaning.isCompleted());
    EXPECT_EQ(clock->pendingTimers(), 0u);
    const auto next = app::applicationScope();
    EXPECT_TRUE(next.isActive());
    EXPECT_NE(next.job(), ended.job());
}

// Clean-up of the ending scope's work that launches more work into the application scope (a
// request cancelled at the end sends its metric, say) launches it into the ending scope: that work
// never starts, nothing is left running, and the next scope is new and empty.
TEST_F(AppScopeTest, WorkLaunchedWhileTheApplicationScopeEndsNeverRuns)
{
    const auto ended = app::applicationScope();
    std::vector<std::string> log;
    ended.launch([&]() -> Task<void> {
        try {
            co_await delay(60000);
        } catch (const CancelledError&) {
            // Runs inside the cancel call of endApplicationScope, which does not hold the holder's
            // lock at that point, so asking for the scope here cannot deadlock. It returns the
            // ending scope, which is already cancelled.
            app::applicationScope().launch([&]() -> Task<void> {
                log.emplace_back("late work started");
                co_await delay(1000);
                log.emplace_back("late work ran on");
            });
            throw;
        }
    });

    app::endApplicationScope();

    clock->advanceBy(1000);
    EXPECT_EQ(log, std::vector<std::string>{});
    EXPECT_EQ(clock->pendingTimers(), 0u);
    const auto next = app::applicationScope();
    EXPECT_NE(next.job(), ended.job());
    EXPECT_EQ(next.job()->activeChildren(), 0u) << "work launched during the end runs in a scope that nothing ends";
}

TEST(KoinAppTest, ReadingTheRegistryBeforeItIsSetNamesTheProperty)
{
    // Holds only while nothing in this test process has set a registry.
    try {
        (void)app::koinApp();
        FAIL() << "expected UninitializedPropertyError";
    } catch (const app::UninitializedPropertyError& e) {
        EXPECT_EQ(e.property(), QStringLiteral("koinApp"));
        EXPECT_NE(std::string(e.what()).find("koinApp"), std::string::npos);
    }
}

} // namespace
