// The work an object launches ends with the object: its destructor cancels (the clean-up runs
// while the object is still there), and nothing of that work is resumed into it afterwards.
#include "common/core/coroutines/Background.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/QtAwait.h"
#include "common/core/coroutines/Sync.h"
#include "common/core/coroutines/TestDriver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <semaphore>
#include <string>
#include <vector>

using namespace tanvex::common::coroutines;

namespace {

using Log = std::shared_ptr<std::vector<std::string>>;

struct OnExit {
    std::function<void()> fn;
    ~OnExit() { fn(); }
};

// An object whose work outlives the cancellation its destructor brings: after the cancelled
// wait it cleans up in a non-cancellable block that suspends, and then wants to touch itself.
class Owner {
public:
    explicit Owner(Log log) : m_log(std::move(log)) {}

    Job start()
    {
        return m_scope->launch([this]() -> Task<void> {
            OnExit frameGone{[log = m_log] { log->push_back("frame destroyed"); }};
            try {
                co_await delay(10000);
            } catch (const CancelledError&) {
                m_log->push_back("clean-up started with " + std::to_string(m_items.size()) + " items");
            }
            co_await withNonCancellable([](Log log) -> Task<void> {
                co_await delay(100);
                log->push_back("non-cancellable block finished");
            }(m_log));
            m_items.push_back(4); // the owner is gone by now: must never run
            m_log->push_back("touched the owner");
        });
    }

private:
    Log m_log;
    std::vector<int> m_items{1, 2, 3};
    OwnedScope m_scope; // last: destroyed first, while the members above still exist
};

class LifetimeTest : public ::testing::Test {
protected:
    static Task<void> delay100() { co_await delay(100); }
    ScopedVirtualClock clock;
    Log log = std::make_shared<std::vector<std::string>>();
};

TEST_F(LifetimeTest, CleanUpRunsInTheOwnersDestructorAndNothingResumesIntoItAfterwards)
{
    auto* owner = new Owner(log);
    Job job = owner->start();
    delete owner;
    // The cancelled wait's clean-up ran inside the destructor and saw the other members.
    EXPECT_EQ(*log, (std::vector<std::string>{"clean-up started with 3 items"}));
    EXPECT_EQ(clock->pendingTimers(), 1u); // the non-cancellable block is still waiting
    EXPECT_FALSE(job.isCompleted());

    clock->advanceBy(100);
    // Its wait ended: the frame was destroyed instead of resumed, and the job ended with it.
    EXPECT_EQ(*log, (std::vector<std::string>{"clean-up started with 3 items", "frame destroyed"}));
    EXPECT_TRUE(job.isCompleted());
    EXPECT_TRUE(job.isCancelled());
    EXPECT_EQ(clock->pendingTimers(), 0u);
}

TEST_F(LifetimeTest, AnOwnerDestroyedInsideAnotherCoroutinesStepCleansUpInItsDestructorAllTheSame)
{
    auto* owner = new Owner(log);
    owner->start();
    OwnedScope screen;
    screen->launch([&]() -> Task<void> {
        co_await delay(5);
        delete owner; // a step that closes another object (navigation, say)
        log->push_back("deleted");
    });
    clock->advanceBy(5);
    EXPECT_EQ(*log, (std::vector<std::string>{"clean-up started with 3 items", "deleted"}));
    clock->advanceBy(100);
    EXPECT_EQ(log->back(), "frame destroyed");
}

TEST_F(LifetimeTest, BackgroundWorkOfAGoneOwnerEndsWithoutResumingIntoIt)
{
    std::binary_semaphore release(0);
    std::atomic<bool> workEnded = false;
    auto scope = std::make_unique<OwnedScope>();
    Job job = scope->launch([&]() -> Task<void> {
        OnExit frameGone{[this] { log->push_back("frame destroyed"); }};
        try {
            co_await onBackground([&] {
                release.acquire();
                workEnded = true;
            });
        } catch (const CancelledError&) {
            log->push_back("catch ran");
            throw;
        }
        log->push_back("resumed");
    });
    scope.reset(); // the background wait is not cancellable: the frame waits for the work
    EXPECT_TRUE(log->empty());
    EXPECT_FALSE(job.isCompleted());
    release.release();
    ASSERT_TRUE(processEventsUntil([&] { return job.isCompleted(); }));
    EXPECT_TRUE(workEnded);
    EXPECT_EQ(*log, (std::vector<std::string>{"frame destroyed"}));
}

TEST_F(LifetimeTest, AbandonDestroysWaitingFramesWithoutRunningAnyOfTheirCode)
{
    auto scope = CoroutineScope::create();
    Job job = scope.launch([this]() -> Task<void> {
        OnExit frameGone{[this] { log->push_back("frame destroyed"); }};
        try {
            co_await delay(1000);
        } catch (const CancelledError&) {
            log->push_back("catch ran");
            throw;
        }
    });
    scope.abandon();
    EXPECT_EQ(*log, (std::vector<std::string>{"frame destroyed"}));
    EXPECT_TRUE(job.isCompleted());
    EXPECT_TRUE(job.isCancelled());
    EXPECT_EQ(clock->pendingTimers(), 0u);

    bool ran = false;
    scope.launch([&]() -> Task<void> {
        ran = true;
        co_return;
    });
    EXPECT_FALSE(ran);
}

TEST_F(LifetimeTest, AnOwnerDestroyedByItsOwnStepRunsNoFurtherCodeOfIt)
{
    auto scope = std::make_unique<OwnedScope>();
    scope->launch([&]() -> Task<void> {
        OnExit frameGone{[this] { log->push_back("frame destroyed"); }};
        co_await delay(10);
        scope.reset(); // the step ends its own owner (a screen closing itself, say)
        log->push_back("rest of the step");
        try {
            co_await delay(10);
        } catch (const CancelledError&) {
            log->push_back("catch ran");
            throw;
        }
        log->push_back("next step");
    });
    clock->advanceBy(10);
    EXPECT_EQ(*log, (std::vector<std::string>{"rest of the step", "frame destroyed"}));
}

TEST_F(LifetimeTest, JoinersOfAGoneOwnersWorkResumeOnceItsFramesAreGone)
{
    auto* owner = new Owner(log);
    Job job = owner->start();
    OwnedScope other;
    bool joined = false;
    other->launch([&]() -> Task<void> {
        co_await job.join();
        joined = true;
    });
    delete owner;
    EXPECT_FALSE(joined);
    clock->advanceBy(100);
    EXPECT_TRUE(joined);
}

TEST_F(LifetimeTest, AnOwnedScopeInsideAParentEndsWithEitherAndReportsToTheParentsHandler)
{
    std::vector<std::string> reports;
    OwnedScope parent(true, [&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            reports.emplace_back(x.what());
        }
    });
    auto child = std::make_unique<OwnedScope>(*parent);
    child->launch([]() -> Task<void> {
        co_await delay(1);
        throw std::runtime_error("child work failed");
    });
    Job waiting = child->launch([]() -> Task<void> { co_await delay(1000); });
    clock->advanceBy(1);
    EXPECT_EQ(reports, (std::vector<std::string>{"child work failed"}));
    EXPECT_TRUE(child->isActive()); // a supervisor by default

    child.reset();
    EXPECT_TRUE(waiting.isCancelled());
    EXPECT_TRUE(parent.isActive());

    OwnedScope second(*parent);
    Job inSecond = second.launch([]() -> Task<void> { co_await delay(1000); });
    parent.cancel();
    EXPECT_TRUE(inSecond.isCancelled());
    EXPECT_FALSE(second.isActive());
}

TEST_F(LifetimeTest, AtExitRunsHoweverTheCoroutineEndsButNotIntoAGoneOwner)
{
    auto body = [this](std::string name, std::function<void()> then) -> Task<void> {
        auto done = co_await atExit([this, name] { log->push_back(name + " cleaned up"); });
        try {
            co_await delay(10);
        } catch (const CancelledError&) {
        }
        co_await withNonCancellable(delay100());
        then();
    };
    OwnedScope scope;
    scope->launch(body("finished", [] {}));
    scope->launch(body("failed", [] { throw std::runtime_error("failed"); }));
    Job cancelled = scope->launch(body("cancelled", [] {}));
    auto gone = std::make_unique<OwnedScope>();
    (*gone)->launch(body("gone", [] {}));
    cancelled.cancel();
    gone.reset();
    clock->advanceBy(200);
    EXPECT_EQ(*log, (std::vector<std::string>{"cancelled cleaned up", "finished cleaned up", "failed cleaned up"}));
}

// A scope that nobody holds any more (its owner dropped it without cancelling): nothing could end
// or join its work again, so the work ends with it, whatever it waits on, and none of its code
// runs. A frame that waits must not be left alive by its own wait (the leak checker looks at the
// end of the process).
TEST_F(LifetimeTest, AScopeThatNobodyHoldsAnyMoreEndsItsWorkWhateverItWaitsOn)
{
    CompletableSignal never;
    QObject sender;
    const auto waiter = [this](std::string name, std::function<Task<void>()> wait) {
        return [this, name, wait]() -> Task<void> {
            OnExit frameGone{[this, name] { log->push_back(name + " destroyed"); }};
            try {
                co_await wait();
            } catch (const CancelledError&) {
                log->push_back(name + " ran its catch");
                throw;
            }
            log->push_back(name + " resumed");
        };
    };
    std::vector<Job> jobs;
    {
        auto scope = CoroutineScope::create();
        auto inner = CoroutineScope::childOf(scope);
        jobs.push_back(scope.launch(waiter("delay", [] { return delay100(); })));
        jobs.push_back(scope.launch(waiter("signal", [&never]() -> Task<void> { co_await never.wait(); })));
        jobs.push_back(scope.launch(waiter("qt signal", [&sender]() -> Task<void> {
            co_await awaitSignal(&sender, &QObject::objectNameChanged);
        })));
        jobs.push_back(inner.launch(waiter("child scope", [] { return delay100(); })));
    }

    EXPECT_THAT(*log, ::testing::UnorderedElementsAre("delay destroyed", "signal destroyed", "qt signal destroyed",
                                                      "child scope destroyed"));
    for (const Job& job : jobs) {
        EXPECT_TRUE(job.isCompleted());
    }
    EXPECT_EQ(clock->pendingTimers(), 0u);
    never.complete();
    sender.setObjectName(QStringLiteral("late"));
    clock->advanceBy(100);
    EXPECT_EQ(log->size(), 4u);
}

// A frame of a gone owner whose wait can never end any more (its clock went away) is destroyed
// rather than left behind.
TEST(LifetimeWithoutFixture, AWaitThatCanNoLongerEndDestroysTheFrameOfAGoneOwner)
{
    auto log = std::make_shared<std::vector<std::string>>();
    Job job;
    {
        ScopedVirtualClock clock;
        auto* owner = new Owner(log);
        job = owner->start();
        delete owner;
        EXPECT_EQ(clock->pendingTimers(), 1u);
    }
    EXPECT_TRUE(processEventsUntil([&] { return job.isCompleted(); }, 1000));
    EXPECT_EQ(log->back(), "frame destroyed");
}

} // namespace
