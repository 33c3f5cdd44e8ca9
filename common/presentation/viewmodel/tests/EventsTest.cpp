/*
 * Pins down how EventsProducerImpl delivers events: when they wait, when they are lost and in what
 * order collectors get them. emitEvent queues an event and a pump in the producer's scope moves
 * queued events one at a time into the stream, while produceAndWaitForConsumingEvent goes straight
 * to the stream. Virtual time makes the slow collectors exact, so the tests can check the state
 * between two deliveries.
 */
#include "common/core/coroutines/Clock.h"
#include "common/presentation/viewmodel/EventsProducer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tanvex::common::coroutines;
using namespace tanvex::common::presentation;

namespace {

// The pump's scope and the collectors' scope are separate, so a test can end one and keep the
// other.
class EventsProducerTest : public ::testing::Test {
protected:
    EventsProducerTest() { producer.setScope(*vmScope); }

    // The vector is held by reference and must last as long as events can still arrive.
    Job collect(std::vector<int>& into, const CoroutineScope& in)
    {
        return in.launch(producer.events().collect([&into](int e) { into.push_back(e); }));
    }
    void settle() { clock->runCurrent(); }

    // Declared first, so it is in place before the scopes and the producer and is destroyed after
    // them.
    ScopedVirtualClock clock;
    OwnedScope vmScope;
    OwnedScope screen;
    EventsProducerImpl<int> producer;
};

TEST_F(EventsProducerTest, EventsWaitForACollectorThenArriveInOrderOnce)
{
    producer.emitEvent(1);
    producer.emitEvent(2);
    producer.emitEvent(3);
    settle();
    std::vector<int> seen;
    collect(seen, *screen);
    settle();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    producer.emitEvent(4); // while collecting: after the ones before it
    settle();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(producer.queuedCount(), 0u);
}

TEST_F(EventsProducerTest, ProduceAndWaitWithoutCollectorsReturnsAtOnceAndTheEventIsLost)
{
    bool returned = false;
    screen->launch([&]() -> Task<void> {
        co_await producer.produceAndWaitForConsumingEvent(7);
        returned = true;
    });
    // Checked without settling: the launched body has already run to its end inside launch.
    EXPECT_TRUE(returned);
    std::vector<int> seen;
    collect(seen, *screen);
    settle();
    EXPECT_TRUE(seen.empty());
}

TEST_F(EventsProducerTest, ProduceAndWaitReturnsOnceTheCollectorTookItAndOvertakesTheQueue)
{
    std::vector<int> seen;
    // A slow collector: each event takes 100 ms.
    screen->launch(producer.events().collect([&](int e) -> Task<void> {
        seen.push_back(e);
        co_await delay(100);
    }));
    EXPECT_TRUE(producer.hasActiveCollectors());
    producer.emitEvent(1); // taken at once
    producer.emitEvent(2); // handed to the stream, waits for the collector
    producer.emitEvent(3); // still in the queue
    settle();
    bool returned = false;
    screen->launch([&]() -> Task<void> {
        // 9 lines up behind 2, which is already in the stream, but ahead of 3, which the pump
        // still holds back.
        co_await producer.produceAndWaitForConsumingEvent(9);
        returned = true;
    });
    clock->advanceBy(100);
    EXPECT_FALSE(returned); // the collector took 2, not yet 9
    clock->advanceBy(100);
    EXPECT_TRUE(returned);
    // The collector takes 1 at 0 ms, 2 at 100, 9 at 200 and 3 at 300, so this leaves time to
    // spare.
    clock->advanceBy(300);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 9, 3}));
}

TEST_F(EventsProducerTest, TwoCollectorsBothTakeEveryEventBeforeThePumpMovesOn)
{
    std::vector<int> a;
    std::vector<int> b;
    collect(a, *screen);
    screen->launch(producer.events().collect([&](int e) -> Task<void> {
        b.push_back(e);
        co_await delay(50);
    }));
    producer.emitEvent(1);
    producer.emitEvent(2);
    producer.emitEvent(3);
    settle();
    EXPECT_EQ(a, (std::vector<int>{1, 2})); // 2 waits in the stream until the slow one takes it
    // At 50 ms the slow collector takes 2, which frees the pump to hand over 3; the quick one gets
    // it at once, the slow one at 100 ms.
    clock->advanceBy(50);
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3}));
    clock->advanceBy(100);
    EXPECT_EQ(b, (std::vector<int>{1, 2, 3}));
}

TEST_F(EventsProducerTest, ACollectorThatLeavesBeforeThePumpsYieldsLosesTheEventAndTheNextOneStillArrives)
{
    producer.emitEvent(5);
    std::vector<int> first;
    {
        DispatchRegion region; // subscribe and leave before the pump's two yields run
        auto job = collect(first, *screen);
        job.cancel();
    }
    // The short-lived collector woke the pump for 5, but it is gone when the event is emitted. The
    // event is not put back in the queue, so the second collector sees only 6.
    settle();
    producer.emitEvent(6);
    std::vector<int> second;
    collect(second, *screen);
    settle();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<int>{6}));
}

TEST_F(EventsProducerTest, AfterTheScopeEndsEventsAreNeverDelivered)
{
    producer.emitEvent(1);
    // Ends the pump while 1 is still queued, so a collector that comes later gets neither event.
    vmScope->cancel();
    producer.emitEvent(2); // does not fail
    std::vector<int> seen;
    collect(seen, *screen);
    clock->advanceBy(1000);
    EXPECT_TRUE(seen.empty());
}

} // namespace
