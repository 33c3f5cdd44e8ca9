/*
 * Runs the property adapters (entries, maps, `update`, `stateFlow`, write-through) over values
 * held in memory, so no settings file takes part in what is asserted. Most tests start collecting
 * `flow()`, then write through the property or straight into the backing state, and compare the
 * whole list of items seen. The lists are read right after the writes, so they also check that
 * items arrive without any clock step. Only the delayed entries depend on time: one test moves the
 * fixture's clock forward, another leaves it still on purpose.
 */
#include "common/core/cache/settings/PropertyUtils.h"
#include "common/core/cache/settings/WriteThroughProperty.h"
#include "common/core/cache/settings/tests/TempSettings.h"

#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/StateFlow.h"

#include <gmock/gmock.h>

namespace tanvex::common::settings {
namespace {

using coroutines::Flow;
using coroutines::MutableStateFlow;
using coroutines::Task;

// A property over an in-memory value whose stream can be told to stay silent.
struct MemoryProperty {
    MutableStateFlow<int> value{0};
    // Read when the stream callback runs, not at each write: changing it later does not silence a
    // stream already made.
    bool notices = true;
    bool failWrites = false;
    int writes = 0;

    // The callbacks keep `this`, so this object has to outlive the property and the streams made
    // from it.
    ReadWriteSettingsPropertyPtr<int> property()
    {
        return rwSettingsEntry<int>(
            [this]() -> Flow<int> {
                if (notices) {
                    return value.asFlow();
                }
                return coroutines::flowOf<int>({value.value()}); // the current value, no changes
            },
            [this]() -> Task<int> { co_return value.value(); },
            [this](int v) -> Task<void> {
                // Throws before anything is stored, so a refused write leaves the old value in
                // place.
                if (failWrites) {
                    throw ErrorException(Error(ErrorKind::Io, QStringLiteral("refused")));
                }
                ++writes;
                value.setValue(v);
                co_return;
            });
    }
};

class PropertyUtilsTest : public testing::TempSettings {
protected:
    MemoryProperty memory;
};

TEST_F(PropertyUtilsTest, SettingsEntryReplacesAbsentByTheDefault)
{
    MutableStateFlow<std::optional<int>> stored(std::nullopt);
    QStringList names;
    auto property = settingsEntry<int>(
        QStringLiteral("k"), 42,
        [&](QString name) {
            names.append(name);
            return Flow<std::optional<int>>(stored.asFlow());
        },
        [&](QString) -> Task<std::optional<int>> { co_return stored.value(); },
        [&](QString, int v) -> Task<void> {
            stored.setValue(v);
            co_return;
        });
    auto seen = collect(property->flow());
    EXPECT_EQ(await(property->get()), 42);
    await(property->set(5));
    // The key disappears behind the property's back; observers must see the default again, not an
    // absent value.
    stored.setValue(std::nullopt);
    EXPECT_EQ(*seen, (std::vector<int>{42, 5, 42}));
    // Only the stream callback records names, so a single entry means one stream was made, with
    // the key passed unchanged.
    EXPECT_EQ(names, QStringList{QStringLiteral("k")});
}

TEST_F(PropertyUtilsTest, ReadOnlyMapDropsRepeatedResults)
{
    auto parity = map(memory.property(), [](int v) -> Task<QString> {
        co_return v % 2 == 0 ? QStringLiteral("even") : QStringLiteral("odd");
    });
    auto seen = collect(parity->flow());
    for (int v : {2, 4, 5, 7, 8}) {
        memory.value.setValue(v);
    }
    // The start value 0 gives "even", 2 and 4 repeat it, 5 gives "odd", 7 repeats that, and 8
    // gives "even" again.
    EXPECT_EQ(*seen, (std::vector<QString>{QStringLiteral("even"), QStringLiteral("odd"), QStringLiteral("even")}));
    EXPECT_EQ(await(parity->get()), QStringLiteral("even"));
}

TEST_F(PropertyUtilsTest, ReadWriteMapWritesFromOfTheCurrentAndTheNewValue)
{
    memory.value.setValue(120);
    // Hundreds view: set keeps the remainder of the current value.
    auto hundreds = map(
        memory.property(), [](int v) { return v / 100; }, [](int current, int h) { return h * 100 + current % 100; });
    EXPECT_EQ(await(hundreds->get()), 1);
    await(hundreds->set(3));
    // 3 * 100 + 120 % 100 = 320: the 20 survives because set reads the current value first.
    EXPECT_EQ(memory.value.value(), 320);
}

TEST_F(PropertyUtilsTest, UpdateWritesTheBlockOfTheValueRead)
{
    memory.value.setValue(10);
    await(update(memory.property(), [](int v) { return v + 1; }));
    EXPECT_EQ(memory.value.value(), 11);
}

TEST_F(PropertyUtilsTest, StateFlowHoldsTheDefaultUntilTheFirstItem)
{
    memory.value.setValue(9);
    auto slow = rSettingsEntry<int>(
        [this]() {
            // The first item comes 50 ms after collecting starts, which leaves a span where only
            // the initial state can be seen.
            return Flow<int>([this](coroutines::Collector<int> down) -> Task<void> {
                co_await coroutines::delay(50);
                co_await down(memory.value.value());
            });
        },
        [this]() -> Task<int> { co_return memory.value.value(); });
    auto state = stateFlow(slow, *scope, -1);
    auto optional = stateFlow(slow, *scope);
    EXPECT_EQ(state.value(), -1);
    EXPECT_EQ(optional.value(), std::nullopt);
    m_clock->advanceBy(50);
    EXPECT_EQ(state.value(), 9);
    EXPECT_EQ(optional.value(), 9);

    // In the application scope by default (which outlives the test: the property owns its state).
    MutableStateFlow<int> own(9);
    // `own` is captured by copy because the callbacks may still be used after this test's locals
    // are gone.
    auto appState = stateFlow(rSettingsEntry<int>([own]() { return own.asFlow(); },
                                                  [own]() -> Task<int> { co_return own.value(); }),
                              -1);
    EXPECT_EQ(appState.value(), 9);
}

TEST_F(PropertyUtilsTest, WriteThroughReachesObserversWithoutTheSourcesNotice)
{
    memory.notices = false;
    auto property = writeThrough(memory.property());
    auto seen = collect(property->flow());
    await(property->set(1));
    await(property->set(1)); // the value last delivered: no new item
    await(property->set(2));
    // The silent source gives only the 0; 1 and 2 come from the broadcast, and the second 1 is
    // dropped as equal to the last item.
    EXPECT_EQ(*seen, (std::vector<int>{0, 1, 2}));

    // No history for later observers: they start from the stored value.
    auto late = collect(property->flow());
    EXPECT_EQ(*late, (std::vector<int>{2}));
}

TEST_F(PropertyUtilsTest, WriteThroughWithANoticeAddsNoSecondItem)
{
    auto property = writeThrough(memory.property());
    auto seen = collect(property->flow());
    await(property->set(4));
    // The 4 arrives twice, first as the source's notice during the write and then from the
    // broadcast; the merge drops the second.
    EXPECT_EQ(*seen, (std::vector<int>{0, 4}));
}

TEST_F(PropertyUtilsTest, FailedWriteThroughOffersNothing)
{
    // With the source silent, a 3 in the list could only have come from the broadcast.
    memory.notices = false;
    memory.failWrites = true;
    auto property = writeThrough(memory.property());
    auto seen = collect(property->flow());
    EXPECT_EQ(failureOf(property->set(3)).kind, ErrorKind::Io);
    EXPECT_EQ(*seen, (std::vector<int>{0}));
}

TEST_F(PropertyUtilsTest, SynchronousAccessWorksForPropertiesThatCompleteAtOnce)
{
    auto property = memory.property();
    setValue(property, 6);
    EXPECT_EQ(getValue(property), 6);

    auto waiting = rSettingsEntry<int>([]() { return coroutines::flowOf<int>({}); },
                                       []() -> Task<int> {
                                           co_await coroutines::delay(10);
                                           co_return 1;
                                       });
    // The task is suspended in its delay and nothing advances the clock, so synchronous access has
    // to throw instead of waiting for the 1.
    EXPECT_THROW((void)getValue(waiting), std::logic_error);
}

} // namespace
} // namespace tanvex::common::settings
