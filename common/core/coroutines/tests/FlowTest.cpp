/*
 * Checks how state flows, shared flows and the operators over them deliver, skip, buffer and end.
 * Collectors are launched in the fixture's scope and run inline up to their first suspension, so a
 * value set on one line can be checked on the next without turning the event loop; finite flows go
 * through runTest instead. Virtual time moves through advanceBy or runTest, which lets delay()
 * keep a collector busy for exactly as long as a test needs.
 */
#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/SharedFlow.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/core/coroutines/TestDriver.h"

#include <gtest/gtest.h>

using namespace tanvex::common::coroutines;

namespace {

class FlowTest : public ::testing::Test {
protected:
    // Declared before the scope so that it is destroyed after it: coroutines of the scope may
    // still be waiting in delay() when a test ends.
    ScopedVirtualClock clock;
    OwnedScope scope;
};

TEST_F(FlowTest, StateFlowDeliversCurrentValueThenChangesAndSkipsEqualValues)
{
    MutableStateFlow<int> state(1);
    std::vector<int> seen;
    scope->launch(state.collect([&](int v) { seen.push_back(v); }));
    state.setValue(1);
    state.setValue(2);
    state.setValue(2);
    state.setValue(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(state.subscriptionCount(), 1);
}

TEST_F(FlowTest, SlowStateCollectorSkipsToNewestAndNeverSeesAnEqualValueTwice)
{
    MutableStateFlow<int> state(0);
    std::vector<int> seen;
    scope->launch(state.collect([&](int v) -> Task<void> {
        seen.push_back(v);
        co_await delay(100);
    }));
    state.setValue(1);
    state.setValue(2);
    state.setValue(0); // back to the value the collector already has
    // The first delay ends here. The newest value is 0 again, equal to the last one handed over,
    // so 1 and 2 leave no trace and the collector goes idle.
    clock->advanceBy(100);
    state.setValue(5); // the collector is idle: delivered at once
    state.setValue(6);
    state.setValue(7); // 6 is skipped while the collector is busy
    // At 200 ms the collector is done with 5 and takes 7; the next step ends its last delay and
    // would reveal a stale 6 or a repeated 7.
    clock->advanceBy(100);
    clock->advanceBy(100);
    EXPECT_EQ(seen, (std::vector<int>{0, 5, 7}));
}

TEST_F(FlowTest, WaitUntilReturnsWhenThePredicateHolds)
{
    MutableStateFlow<int> state(0);
    std::optional<int> got;
    scope->launch([&]() -> Task<void> { got = co_await state.waitUntil([](int v) { return v > 2; }); });
    state.setValue(1);
    EXPECT_FALSE(got);
    state.setValue(3);
    EXPECT_EQ(got, 3);
}

TEST_F(FlowTest, CombineWaitsForEveryInputThenEmitsOnEachChange)
{
    MutableStateFlow<int> a(0);
    // Without replay, b offers nothing until its first tryEmit, unlike a, which starts with a
    // value.
    MutableSharedFlow<std::string> b(0, 4);
    std::vector<std::string> seen;
    auto combined = combine(a.asFlow(), b.asFlow(), [](int x, std::string y) { return std::to_string(x) + y; });
    scope->launch(combined.collect([&](std::string v) { seen.push_back(std::move(v)); }));
    a.setValue(1);
    EXPECT_TRUE(seen.empty()); // b has no value yet
    b.tryEmit("x");
    EXPECT_EQ(seen, (std::vector<std::string>{"1x"}));
    a.setValue(2);
    b.tryEmit("y");
    // Each change is paired with the latest value of the other input: a moving to 2 meets the old
    // x, then y meets 2.
    EXPECT_EQ(seen, (std::vector<std::string>{"1x", "2x", "2y"}));
}

TEST_F(FlowTest, CombineOfFiniteFlowsEnds)
{
    std::vector<std::vector<int>> seen;
    // The lambda needs a name because its coroutine reaches the captures through the closure,
    // which must live until runTest returns.
    auto test = [&]() -> Task<void> {
        std::vector<Flow<int>> inputs{flowOf<int>({1}), flowOf<int>({2, 3})};
        co_await combine<int>(inputs).collect([&](std::vector<int> v) { seen.push_back(v); });
    };
    runTest(*clock, test());
    ASSERT_FALSE(seen.empty());
    // Only the last pair is certain: 1 is all the first input has and 3 ends the second. Whether
    // {1, 2} comes earlier depends on how the two inputs interleave.
    EXPECT_EQ(seen.back(), (std::vector<int>{1, 3}));
}

TEST_F(FlowTest, CollectLatestCancelsThePreviousCollector)
{
    MutableStateFlow<int> state(1);
    std::vector<std::string> log;
    scope->launch(collectLatest(state.asFlow(), [&](int v) -> Task<void> {
        log.push_back("start " + std::to_string(v));
        try {
            co_await delay(1000);
            log.push_back("done " + std::to_string(v));
        } catch (const CancelledError&) {
            log.push_back("cancelled " + std::to_string(v));
            // Rethrown so that the coroutine still ends as cancelled rather than as a normal
            // return.
            throw;
        }
    }));
    clock->advanceBy(500);
    // At 500 ms the delay for 1 is only half over. The expected log puts "cancelled 1" before
    // "start 2", so the old collector must have unwound before the new one starts.
    state.setValue(2);
    clock->advanceBy(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"start 1", "cancelled 1", "start 2", "done 2"}));
}

TEST_F(FlowTest, FlatMapLatestFollowsTheNewestInnerFlow)
{
    MutableStateFlow<int> selector(0);
    MutableStateFlow<std::string> zero("a");
    MutableStateFlow<std::string> one("b");
    std::vector<std::string> seen;
    auto flow = flatMapLatest(selector.asFlow(), [&](int i) { return i == 0 ? zero.asFlow() : one.asFlow(); });
    scope->launch(flow.collect([&](std::string v) { seen.push_back(v); }));
    // Switching delivers the current value of the new inner flow, "b", without waiting for it to
    // change.
    selector.setValue(1);
    zero.setValue("a2"); // no longer followed
    one.setValue("b2");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "b2"}));
}

TEST_F(FlowTest, OperatorsMapFilterDropDistinctAndFirst)
{
    auto source = flowOf<int>({1, 1, 2, 3, 3, 4, 5});
    std::vector<int> seen;
    auto test = [&]() -> Task<int> {
        // Distinct values are 1, 2, 3, 4, 5, mapped to 10 through 50; drop removes 10 and the
        // filter 30, which leaves 20, 40, 50.
        auto shaped = drop(map(distinctUntilChanged(source), [](int v) { return v * 10; }), 1);
        co_await filter(shaped, [](int v) { return v != 30; }).collect([&](int v) { seen.push_back(v); });
        // Collects source a second time from its start, so 3 is found although the first
        // collection already ran to the end.
        co_return co_await first(source, [](int v) { return v > 2; });
    };
    EXPECT_EQ(runTest(*clock, test()), 3);
    EXPECT_EQ(seen, (std::vector<int>{20, 40, 50}));
    EXPECT_THROW(runTest(*clock, first(flowOf<int>({}))), NoSuchElementError);
}

TEST_F(FlowTest, FirstStopsCollectingTheUpstream)
{
    MutableStateFlow<int> state(0);
    std::optional<int> got;
    scope->launch([&]() -> Task<void> { got = co_await first(state.asFlow(), [](int v) { return v == 2; }); });
    state.setValue(2);
    EXPECT_EQ(got, 2);
    // A subscription left behind would keep the count at 1 although the caller already has its
    // result.
    EXPECT_EQ(state.subscriptionCount(), 0);
}

TEST_F(FlowTest, StateInHoldsDefaultUntilFirstValue)
{
    MutableSharedFlow<int> source(0, 1);
    auto held = stateIn(source.asFlow(), *scope, 5);
    EXPECT_EQ(held.value(), 5);
    source.tryEmit(8);
    EXPECT_EQ(held.value(), 8);
}

TEST_F(FlowTest, SharedFlowReplayAndDroppingWithoutCollectors)
{
    MutableSharedFlow<int> noReplay(0, 1);
    EXPECT_TRUE(noReplay.tryEmit(1)); // no collector: dropped
    std::vector<int> seen;
    scope->launch(noReplay.collect([&](int v) { seen.push_back(v); }));
    noReplay.tryEmit(2);
    EXPECT_EQ(seen, (std::vector<int>{2}));

    MutableSharedFlow<int> replayTwo(2, 0);
    replayTwo.tryEmit(1);
    replayTwo.tryEmit(2);
    replayTwo.tryEmit(3);
    // A replay of two keeps the newest two values, so 1 falls out when 3 arrives, and a later
    // collector starts with 2 and 3.
    EXPECT_EQ(replayTwo.replayCache(), (std::vector<int>{2, 3}));
    std::vector<int> late;
    scope->launch(replayTwo.collect([&](int v) { late.push_back(v); }));
    EXPECT_EQ(late, (std::vector<int>{2, 3}));
}

TEST_F(FlowTest, SharedFlowBufferFullMakesTryEmitFailAndEmitWait)
{
    MutableSharedFlow<int> events(0, 1);
    std::vector<int> seen;
    scope->launch(events.collect([&](int v) -> Task<void> {
        seen.push_back(v);
        co_await delay(100);
    }));
    EXPECT_TRUE(events.tryEmit(1)); // taken by the collector at once
    EXPECT_TRUE(events.tryEmit(2)); // waits in the buffer
    EXPECT_FALSE(events.tryEmit(3)); // buffer full
    bool emitted = false;
    scope->launch([&]() -> Task<void> {
        co_await events.emit(4);
        emitted = true;
    });
    EXPECT_FALSE(emitted);
    // After 100 ms the collector takes 2 out of the buffer, which frees the single slot for 4 and
    // lets emit() return. The refused 3 is not kept anywhere, so it is missing from seen.
    clock->advanceBy(100);
    EXPECT_TRUE(emitted);
    clock->advanceBy(1000);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(events.subscriptionCount().value(), 1);
}

TEST_F(FlowTest, CancelledWaitersOfAStateFlowThatNeverChangesLeaveAtOnce)
{
    MutableStateFlow<int> state(0);
    // The value never becomes 1, so no change of state can clear these waits. If cancelling left
    // them registered until the next change, the count below would be 101 instead of 1.
    for (int i = 0; i < 100; ++i) {
        auto job = scope->launch([&]() -> Task<void> { co_await state.waitUntil([](int v) { return v == 1; }); });
        job.cancel();
    }
    auto collecting = scope->launch(state.collect([](int) {}));
    EXPECT_EQ(state.waiterCount(), 1u); // only the live collector
    collecting.cancel();
    EXPECT_EQ(state.waiterCount(), 0u);
    EXPECT_EQ(state.subscriptionCount(), 0);
}

} // namespace
