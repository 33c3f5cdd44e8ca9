/*
 * Checks the awaited fetchComments against a desk whose delivery the test controls, then the no-op
 * desk and the readiness latch. The waiting tests launch a coroutine on the fixture's scope,
 * settle so that it runs up to its wait, deliver through the stored block or cancel, and settle
 * again before looking at the outcome. Time is virtual, so a long wait passes at once.
 */
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/features/support/desk/SupportCore.h"
#include "common/features/support/navigator/SupportReadiness.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tanvex::common::support {
namespace {

using coroutines::Task;

// A desk whose fetchComments keeps the block, or calls it at once with `now` when that is set.
class HoldingDesk final : public SupportCore {
public:
    std::function<void(QList<SupportMessage>)> block;
    std::optional<QList<SupportMessage>> now;

    Task<std::optional<QStringList>> activeTicketIds() override { co_return std::nullopt; }
    Task<void> createTicket(QString, QStringList, SupportFields, QString) override { co_return; }
    void fetchComments(std::function<void(QList<SupportMessage>)> b) override
    {
        // Stored before the call, so a test can deliver through it later; with now unset the
        // waiter stays suspended.
        block = std::move(b);
        if (now) {
            block(*now);
        }
    }
    void identify(const QString&) override {}
    void init(const remote_config::SupportModel&) override {}
    void openArticle(const QString&, const QString&) override {}
    void openSupport(const QString&, const QStringList&, const SupportFields&, bool) override {}
    void openTicket(const QString&) override {}
};

class SupportCoreTest : public ::testing::Test {
protected:
    void settle() { coroutines::settle(*clock); }

    // Members are destroyed in reverse order, so the clock outlives the scope and the desk.
    coroutines::ScopedVirtualClock clock;
    coroutines::OwnedScope scope;
    HoldingDesk desk;
};

const QList<SupportMessage> kMessages{{1, QStringLiteral("c"), QStringLiteral("hi"), 10, false}};

TEST_F(SupportCoreTest, FetchingWaitsForTheDeskToDeliverAndReturnsItsList)
{
    std::optional<QList<SupportMessage>> got;
    scope->launch([&]() -> Task<void> { got = co_await fetchComments(desk); });
    settle();
    // A set block shows that the coroutine has reached the desk; got must stay empty until the
    // delivery.
    ASSERT_TRUE(desk.block);
    EXPECT_FALSE(got);
    desk.block(kMessages);
    settle();
    EXPECT_EQ(got, kMessages);
}

TEST_F(SupportCoreTest, ADeskThatDeliversAtOnceIsReturnedAtOnce)
{
    desk.now = kMessages;
    EXPECT_EQ(coroutines::runTest(*clock, fetchComments(desk)), kMessages);
}

TEST_F(SupportCoreTest, ASecondDeliveryFailsInTheDeliveringCode)
{
    std::optional<QList<SupportMessage>> got;
    scope->launch([&]() -> Task<void> { got = co_await fetchComments(desk); });
    settle();
    desk.block(kMessages);
    // The first delivery has already answered the wait, so the error comes out of this call and
    // the waiter keeps the first list.
    EXPECT_THROW(desk.block({}), std::logic_error);
    settle();
    EXPECT_EQ(got, kMessages);
}

TEST_F(SupportCoreTest, AWaitForADeskThatNeverDeliversEndsWithItsCancellation)
{
    bool ended = false;
    const auto job = scope->launch([&]() -> Task<void> {
        try {
            co_await fetchComments(desk);
        } catch (const coroutines::CancelledError&) {
            ended = true;
            // Rethrown so that the coroutine still ends as cancelled and not as completed
            // normally.
            throw;
        }
    });
    // The wait has no timeout of its own: however far the clock moves, the job stays active until
    // it is cancelled.
    clock->advanceBy(3'600'000);
    settle();
    EXPECT_TRUE(job.isActive());
    job.cancel();
    settle();
    EXPECT_TRUE(ended);
    // A late delivery reaches no one and fails nothing.
    EXPECT_NO_THROW(desk.block(kMessages));
    settle();
}

TEST_F(SupportCoreTest, TheNoOpDeskAnswersEmptyAndNeverDelivers)
{
    // Hides the fixture's desk, so the calls below go to the shared no-op one.
    auto desk = SupportCore::Companion::instance();
    EXPECT_EQ(coroutines::runTest(*clock, desk->activeTicketIds()), QStringList{});
    coroutines::runTest(*clock, desk->createTicket({}, {}, {}, {}));
    bool called = false;
    desk->fetchComments([&](QList<SupportMessage>) { called = true; });
    settle();
    EXPECT_FALSE(called);
}

TEST_F(SupportCoreTest, ReadinessReleasesEveryWaiterOnceAndStaysReady)
{
    SupportReadiness readiness;
    EXPECT_FALSE(readiness.isReady());
    int released = 0;
    scope->launch([&]() -> Task<void> {
        co_await readiness.await();
        ++released;
    });
    scope->launch([&]() -> Task<void> {
        co_await readiness.await();
        ++released;
    });
    settle();
    EXPECT_EQ(released, 0);
    readiness.markReady();
    settle();
    EXPECT_EQ(released, 2);
    // Marking again sets the same value: the counter has no waiter left to raise it, and the latch
    // stays ready.
    readiness.markReady();
    EXPECT_TRUE(readiness.isReady());
    coroutines::runTest(*clock, readiness.await()); // at once
}

} // namespace
} // namespace tanvex::common::support
