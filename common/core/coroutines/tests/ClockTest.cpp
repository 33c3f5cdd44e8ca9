#include "common/core/coroutines/Clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tanvex::common::coroutines;

namespace {

struct DiscardCase {
    const char* name;
    // Ends the timer `id` of `clock` without letting it fire.
    std::function<void(std::unique_ptr<RealClock>& clock, Clock::TimerId id)> end;
};

void PrintTo(const DiscardCase& c, std::ostream* os)
{
    *os << c.name;
}

class RealClockDiscard : public ::testing::TestWithParam<DiscardCase> {};

// A timer of the real clock that will not fire goes at once, with what its function holds (the
// wait it would have ended): left to the event loop, it would outlive an application that is
// ending. Nothing runs the event loop here, so only a timer deleted right then lets go in time.
TEST_P(RealClockDiscard, TheTimerGoesAtOnceWithWhatItsFunctionHolds)
{
    auto clock = std::make_unique<RealClock>();
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = held;
    const Clock::TimerId id = clock->startTimer(60000, [held = std::move(held)] { ++*held; });
    ASSERT_FALSE(watch.expired());

    GetParam().end(clock, id);

    EXPECT_TRUE(watch.expired()) << "the timer is still there";
}

INSTANTIATE_TEST_SUITE_P(
    Endings, RealClockDiscard,
    ::testing::Values(DiscardCase{"Cancelled", [](auto& clock, Clock::TimerId id) { clock->cancelTimer(id); }},
                      DiscardCase{"ClockDestroyed", [](auto& clock, Clock::TimerId) { clock.reset(); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
