/*
 * Tests the sheet state without any QML: how its offset, state and limit answer movements,
 * releases, snaps, springs, new measurements and the owner's wishes. The fixture launches each
 * operation in a scope on a virtual clock, so a test can stop between two frames and compare the
 * offset with the spring formula. Parameterised cases cover the thresholds and limits, and single
 * tests cover operations that wait for a limit or take over from each other. The last fixture also
 * records which changes the sheet reports to its owner.
 */
#include "app/widgets/bottom_panel/BottomSheetState.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/animation/FrameTimer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tanvex::app {
namespace {

using common::coroutines::Job;
using common::coroutines::Task;
using State = BottomSheetState::State;

// Stands for a limit that has not been measured, in setHeight as in heightLimit.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

class BottomSheetStateTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so no coroutine is still using the sheet when it
    // goes.
    ~BottomSheetStateTest() override { scope.cancel(); }

    // Starts an operation now, as a screen or the panel would.
    Job start(std::function<Task<void>()> operation)
    {
        // The operation is captured by value because the parameter is gone once start returns,
        // while the coroutine may still be suspended.
        return scope.launch([operation]() -> Task<void> { co_await operation(); });
    }
    void settle() { common::coroutines::settle(*clock); }
    // Gets the operation going but does not play a spring to its end. Tests that need the resting
    // place call finish afterwards.
    void run(std::function<Task<void>()> operation)
    {
        start(std::move(operation));
        settle();
    }
    // Puts the offset at `value` from a new, measured state.
    void placeAt(double limit, double value)
    {
        // The limit has to come first, since an unmeasured sheet ignores movements. The value is
        // passed as a movement, so it is only reached from an offset of 0 and within the limit.
        sheet.setHeight(limit);
        run([this, value] { return sheet.onMove(value); });
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(sheet.offset(), value);
    }
    // 3000 ms of virtual time, which the tests take as long enough for a spring to come to rest.
    void finish() { clock->advanceBy(3000); }
    // The offset one frame after a release from `from` with `velocity` towards `target`.
    static double afterOneFrame(double from, double velocity, double target)
    {
        // The frame length is divided by 1000 because the spring works in seconds, as the
        // velocities do.
        return common::animation::springStateAt(BottomSheetState::OffsetSpring, from, velocity, target,
                                                 common::animation::FrameTimer::FrameMs / 1000.0)
            .value;
    }

    common::coroutines::ScopedVirtualClock clock;
    common::coroutines::CoroutineScope scope = common::coroutines::CoroutineScope::create(true);
    BottomSheetState sheet;
};

TEST_F(BottomSheetStateTest, ANewStateIsClosedUnmeasuredAndAtRest)
{
    EXPECT_EQ(sheet.state(), State::Closed);
    EXPECT_EQ(sheet.offset(), 0);
    // NaN compares unequal to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(sheet.heightLimit()));
    EXPECT_FALSE(sheet.isScrollInProgress());
    EXPECT_EQ(sheet.pullingPercent(), 0);
}

struct MoveCase {
    const char* name;
    double limit;
    double from;
    double delta;
    double to;
};

// GoogleTest finds this overload by the argument's type and prints the case name on a failure
// instead of the raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

class Movements : public BottomSheetStateTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Movements, MoveTheOffsetWithinTheLimitAndIgnoreTinyOnes)
{
    const MoveCase& c = GetParam();
    // The cases without a usable limit all start at 0, because no movement could bring them
    // anywhere else.
    if (c.from > 0) {
        placeAt(c.limit, c.from);
    } else {
        sheet.setHeight(c.limit);
    }
    run([this, &c] { return sheet.onMove(c.delta); });
    EXPECT_DOUBLE_EQ(sheet.offset(), c.to);
    EXPECT_EQ(sheet.state(), State::Closed); // a movement leaves the state alone
}

// The smallest step that counts is 0.01: 0.005 and -0.009 are dropped, 0.01 is applied. 280 + 50
// stops at 300 and 20 - 50 stops at 0. A NaN or negative limit leaves no room, so the offset stays
// at 0.
INSTANTIATE_TEST_SUITE_P(Cases, Movements,
                         ::testing::Values(MoveCase{"tinyUp", 300, 0, 0.005, 0},
                                           MoveCase{"tinyDown", 300, 20, -0.009, 20},
                                           MoveCase{"smallestMoves", 300, 0, 0.01, 0.01},
                                           MoveCase{"stopsAtTheLimit", 300, 280, 50, 300},
                                           MoveCase{"stopsAtZero", 300, 20, -50, 0},
                                           MoveCase{"unmeasured", NaN, 0, 50, 0},
                                           MoveCase{"noRoom", -10, 0, 50, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// One release from a given offset, with the state it must choose and the velocity its spring must
// start with.
struct ReleaseCase {
    const char* name;
    double from; // with a limit of 400
    double velocity;
    State state;
    double initialVelocity; // NaN: a settle from rest
};

void PrintTo(const ReleaseCase& c, std::ostream* os)
{
    *os << c.name;
}

class Releases : public BottomSheetStateTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(Releases, FlingFromTheThresholdOnAndSettleByPositionBelowIt)
{
    const ReleaseCase& c = GetParam();
    placeAt(400, c.from);
    // Puts the state to Scrolling, so the state checked after the release must have been written
    // by the release itself.
    sheet.onMoveDown();
    start([this, &c] { return sheet.onMoveUp(c.velocity); });
    EXPECT_EQ(sheet.state(), c.state); // written before the animation starts
    const double target = c.state == State::Expanded ? 400 : 0;
    clock->advanceBy(common::animation::FrameTimer::FrameMs);
    // A settle starts from rest whatever the release velocity was. The first frame is where this
    // shows, since both kinds of release come to the same end.
    const double expected = afterOneFrame(c.from, std::isnan(c.initialVelocity) ? 0 : c.initialVelocity, target);
    EXPECT_NEAR(sheet.offset(), expected, 1e-6);
    finish();
    EXPECT_EQ(sheet.offset(), target);
    EXPECT_EQ(sheet.state(), c.state);
}

// A fling begins at a speed of 500, inclusive. At 499 the position decides: 100 of 400 is a
// quarter and shuts, 300 of 400 is three quarters and opens. At 500 the direction decides, so 100
// opens and, with -500, 300 shuts. Higher speeds are limited to 2000 either way: 3000 starts the
// spring at 2000 and -2500 at -2000.
INSTANTIATE_TEST_SUITE_P(
    Cases, Releases,
    ::testing::Values(ReleaseCase{"slowUpSettlesShut", 100, 499, State::Closed, NaN},
                      ReleaseCase{"slowDownSettlesOpen", 300, -499, State::Expanded, NaN},
                      ReleaseCase{"stillSettles", 300, 0, State::Expanded, NaN},
                      ReleaseCase{"flingOpens", 100, 500, State::Expanded, 500},
                      ReleaseCase{"flingShuts", 300, -500, State::Closed, -500},
                      ReleaseCase{"fastOpenIsClamped", 100, 3000, State::Expanded, 2000},
                      ReleaseCase{"fastShutIsClamped", 300, -2500, State::Closed, -2000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BottomSheetStateTest, SettleOpensOnlyWhenMoreThanHalfPulled)
{
    // Exactly half, 200 of 400, still closes. The 201 below is the first whole value that opens.
    placeAt(400, 200);
    run([this] { return sheet.settle(0); });
    finish();
    EXPECT_EQ(sheet.state(), State::Closed);
    EXPECT_EQ(sheet.offset(), 0);

    run([this] { return sheet.onMove(201); });
    run([this] { return sheet.settle(0); });
    finish();
    EXPECT_EQ(sheet.state(), State::Expanded);
    EXPECT_EQ(sheet.offset(), 400);
}

TEST_F(BottomSheetStateTest, SettleAndPullUpWaitForTheFirstMeasuredLimit)
{
    bool settled = false;
    // Uses start because the settle cannot end yet; the flag shows when it does.
    start([this, &settled]() -> Task<void> {
        co_await sheet.settle(0);
        settled = true;
    });
    finish();
    EXPECT_FALSE(settled);
    // Setting NaN is not a measurement, so it must not wake the waiting settle.
    sheet.setHeight(NaN);
    finish();
    EXPECT_FALSE(settled);
    sheet.setHeight(300);
    finish();
    EXPECT_TRUE(settled);
    EXPECT_EQ(sheet.state(), State::Closed);

    BottomSheetState fresh;
    // A pull up writes its state at once and only the movement waits, so state and offset disagree
    // until the height arrives.
    start([&fresh] { return fresh.pullUp(); });
    finish();
    EXPECT_EQ(fresh.state(), State::Expanded);
    EXPECT_EQ(fresh.offset(), 0); // nothing to move to yet
    fresh.setHeight(250);
    // Also lets the coroutine end before the local sheet it refers to is destroyed.
    finish();
    EXPECT_EQ(fresh.offset(), 250);
}

TEST_F(BottomSheetStateTest, PullingPercentDividesByTheLimitOrByOneWhileUnmeasured)
{
    run([this] { return sheet.snapTo(State::Closed); });
    // Unmeasured: movements do nothing, so snap the offset through a measured state and forget it.
    placeAt(10, 0.4);
    // Without a limit the divisor is 1, so 0.4 / 1 = 0.4. After the next movement the offset is 3,
    // and 3 / 1 is held to 1.
    sheet.setHeight(NaN);
    EXPECT_DOUBLE_EQ(sheet.pullingPercent(), 0.4);
    sheet.setHeight(10);
    run([this] { return sheet.onMove(2.6); });
    sheet.setHeight(NaN);
    EXPECT_EQ(sheet.pullingPercent(), 1);
    // A limit of 0 gives 0 rather than a division by zero.
    sheet.setHeight(0);
    EXPECT_EQ(sheet.pullingPercent(), 0);
    // The offset of 3 has outlived the changes of limit: 3 / 12 = 0.25.
    sheet.setHeight(12);
    EXPECT_DOUBLE_EQ(sheet.pullingPercent(), 0.25);
}

TEST_F(BottomSheetStateTest, SnapAndMoveToScrolling)
{
    placeAt(400, 120);
    // Scrolling names no place to rest. Snapping to it changes nothing, while moveTo writes the
    // state and leaves the offset at 120.
    run([this] { return sheet.snapTo(State::Scrolling); });
    EXPECT_EQ(sheet.state(), State::Closed);
    EXPECT_EQ(sheet.offset(), 120);
    run([this] { return sheet.moveTo(State::Scrolling); });
    EXPECT_EQ(sheet.state(), State::Scrolling);
    EXPECT_EQ(sheet.offset(), 120);
    run([this] { return sheet.snapTo(State::Expanded); });
    EXPECT_EQ(sheet.offset(), 400);
    EXPECT_EQ(sheet.state(), State::Expanded);
}

TEST_F(BottomSheetStateTest, APullUpDuringAPullDownTakesOverFromWhereItIs)
{
    placeAt(400, 400);
    bool downCancelled = false;
    start([this, &downCancelled]() -> Task<void> {
        try {
            co_await sheet.pullDown();
        } catch (const common::coroutines::CancelledError&) {
            // Records the cancellation and passes it on, so the coroutine still ends as a
            // cancelled one.
            downCancelled = true;
            throw;
        }
    });
    // Stops the closing spring on its way, so that there is a position and a downward velocity to
    // hand over.
    clock->advanceBy(64);
    const double offset = sheet.offset();
    const double velocity = sheet.velocity();
    ASSERT_LT(offset, 400);
    ASSERT_LT(velocity, 0);
    start([this] { return sheet.pullUp(); });
    // Lets the cancelled pull down unwind, which sets the flag, without playing a frame of the new
    // spring.
    settle();
    EXPECT_TRUE(downCancelled);
    EXPECT_EQ(sheet.state(), State::Expanded);
    clock->advanceBy(common::animation::FrameTimer::FrameMs);
    // The new spring starts with the old one's offset and velocity. Starting from rest would give
    // a different value after this frame.
    EXPECT_NEAR(sheet.offset(), afterOneFrame(offset, velocity, 400), 1e-6); // still going down a little
    finish();
    EXPECT_EQ(sheet.offset(), 400);
}

TEST_F(BottomSheetStateTest, TheGestureEndOnlyClearsTheDragAndAnOvershootKeepsTheValuesInRange)
{
    placeAt(400, 50);
    sheet.onMoveDown();
    EXPECT_EQ(sheet.state(), State::Scrolling);
    EXPECT_TRUE(sheet.isScrollInProgress());
    // The overload without a velocity ends the drag but chooses no end, so the state remains
    // Scrolling until the release with a velocity.
    sheet.onMoveUp();
    EXPECT_FALSE(sheet.isScrollInProgress());
    EXPECT_EQ(sheet.state(), State::Scrolling);

    // A hard fling shut overshoots below 0 on the way (damping below 1).
    start([this] { return sheet.onMoveUp(-2000); });
    double lowest = 0;
    for (int i = 0; i < 60; ++i) {
        clock->advanceBy(common::animation::FrameTimer::FrameMs);
        // The raw offset may go below 0 while pullingValue and pullingPercent may not. Each frame
        // is checked, because the overshoot is over by the time the spring rests.
        lowest = std::min(lowest, sheet.offset());
        EXPECT_GE(sheet.pullingValue(), 0);
        EXPECT_GE(sheet.pullingPercent(), 0);
    }
    EXPECT_LT(lowest, 0);
}

// --- the ends as the limit changes (a panel measures itself after it is made, maybe more than once) ---

struct RemeasureCase {
    const char* name;
    std::vector<double> limits; // measured one after the other, the sheet at rest between them
    State state;
    double offset;
};

void PrintTo(const RemeasureCase& c, std::ostream* os)
{
    *os << c.name;
}

class Remeasures : public BottomSheetStateTest, public ::testing::WithParamInterface<RemeasureCase> {};

TEST_P(Remeasures, KeepARestingSheetAtTheEndItsStateNames)
{
    const RemeasureCase& c = GetParam();
    sheet.setHeight(c.limits.front());
    // Brings the sheet to rest at one end under the first limit. With -120 there is no room, so an
    // open sheet rests at 0 until a later limit gives it some.
    run([this, &c] { return c.state == State::Expanded ? sheet.pullUp() : sheet.pullDown(); });
    finish();
    for (std::size_t i = 1; i < c.limits.size(); ++i) {
        sheet.setHeight(c.limits[i]);
        // Only settles, without playing frames, so a resting sheet has to be at its new end
        // without a spring.
        settle();
    }
    EXPECT_EQ(sheet.state(), c.state);
    EXPECT_EQ(sheet.offset(), c.offset);
    // Checked again after more time, so that a late animation cannot move the sheet away
    // unnoticed.
    finish();
    EXPECT_EQ(sheet.offset(), c.offset);
}

// An open sheet follows the limit, from 300 to 500 or down to 120, and a negative limit counts as
// 0. An unmeasured step between 300 and 260 does not lose the open end. A closed sheet stays at 0
// whatever is measured.
INSTANTIATE_TEST_SUITE_P(Cases, Remeasures,
                         ::testing::Values(RemeasureCase{"openGrows", {300, 500}, State::Expanded, 500},
                                           RemeasureCase{"openShrinks", {300, 120}, State::Expanded, 120},
                                           RemeasureCase{"openFromNoRoom", {-120, 400}, State::Expanded, 400},
                                           RemeasureCase{"openNoRoomIsShut", {300, -10}, State::Expanded, 0},
                                           RemeasureCase{"openUnmeasuredBetween", {300, NaN, 260}, State::Expanded,
                                                         260},
                                           RemeasureCase{"closedStaysShut", {300, 500, -10, 80}, State::Closed, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BottomSheetStateTest, ASpringOpeningFollowsTheLimitAsItChanges)
{
    sheet.setHeight(300);
    start([this] { return sheet.pullUp(); });
    // Five frames leave the spring between the ends, where a new limit has to change its target
    // and not its position.
    clock->advanceBy(5 * common::animation::FrameTimer::FrameMs);
    ASSERT_GT(sheet.offset(), 0);
    ASSERT_LT(sheet.offset(), 300);
    const double before = sheet.offset();
    sheet.setHeight(500);
    EXPECT_EQ(sheet.offset(), before); // no jump: it goes on from where it is
    finish();
    EXPECT_EQ(sheet.offset(), 500);
    EXPECT_EQ(sheet.state(), State::Expanded);
}

TEST_F(BottomSheetStateTest, ALaterMoveTakesOverFromOneStillWaitingForTheLimit)
{
    bool upCancelled = false;
    start([this, &upCancelled]() -> Task<void> {
        try {
            co_await sheet.pullUp();
        } catch (const common::coroutines::CancelledError&) {
            upCancelled = true;
            throw;
        }
    });
    // No limit is set yet, so the pull up is still waiting and has not moved. It has to be
    // cancelled now, or the measurement below would wake it and open the sheet.
    run([this] { return sheet.pullDown(); });
    EXPECT_TRUE(upCancelled);
    sheet.setHeight(300);
    finish();
    EXPECT_EQ(sheet.state(), State::Closed);
    EXPECT_EQ(sheet.offset(), 0);
}

// --- following the owner's position ---

class Following : public BottomSheetStateTest {
protected:
    Following()
    {
        // Collects the states given by the moved signal in order, so a test can check both what
        // was reported and how often.
        QObject::connect(&sheet, &BottomSheetState::moved, [this](State s) { reported.push_back(s); });
    }
    std::vector<State> reported;
};

TEST_F(Following, AWantedStateBeforeTheFirstMeasureIsTakenAtOnceWhateverComesFirst)
{
    // Wanted, then measured (a screen made again while its view model holds the sheet open).
    sheet.setWantedState(State::Expanded);
    EXPECT_EQ(sheet.state(), State::Expanded);
    // A negative limit gives no room to open, and it must not use up the jump: the 400 that
    // follows is still taken without a spring.
    sheet.setHeight(-120); // laid out before its content
    sheet.setHeight(400);
    settle();
    EXPECT_EQ(sheet.offset(), 400); // in place, no spring: nothing of it was seen before
    EXPECT_TRUE(reported.empty());

    // Measured, then wanted: a spring, as for a change the user sees.
    BottomSheetState other;
    other.setHeight(400);
    other.setWantedState(State::Expanded);
    // After one frame the offset lies strictly between the ends, which tells a spring from a jump.
    clock->advanceBy(common::animation::FrameTimer::FrameMs);
    EXPECT_GT(other.offset(), 0);
    EXPECT_LT(other.offset(), 400);
    finish();
    EXPECT_EQ(other.offset(), 400);
    EXPECT_EQ(other.state(), State::Expanded);
}

TEST_F(Following, AWantedStateTakenBackBeforeTheMeasureLeavesNoMoveBehind)
{
    // The second wish replaces the first. If the first were still waiting for a limit, setHeight
    // would open the sheet.
    sheet.setWantedState(State::Expanded);
    sheet.setWantedState(State::Closed);
    sheet.setHeight(400);
    finish();
    EXPECT_EQ(sheet.state(), State::Closed);
    EXPECT_EQ(sheet.offset(), 0);
    EXPECT_TRUE(reported.empty());
}

TEST_F(Following, TheUsersMovesAreReportedOnceAndTheOwnersAreNot)
{
    sheet.setHeight(400);
    run([this] { return sheet.pullUp(); }); // the header's tap
    // Reported before the spring has ended, as finish comes only later.
    EXPECT_EQ(reported, std::vector<State>{State::Expanded});
    // The owner repeats the state that was just reported. This must not be reported again, or
    // owner and sheet would keep answering each other.
    sheet.setWantedState(State::Expanded); // the view model stores it
    finish();
    sheet.setWantedState(State::Closed); // back, through the view model
    finish();
    EXPECT_EQ(sheet.state(), State::Closed);
    EXPECT_EQ(sheet.offset(), 0);
    // Still the one entry: the owner's closing moved the sheet but was not reported back.
    EXPECT_EQ(reported, std::vector<State>{State::Expanded});
}

TEST_F(Following, ADragsResultWinsOverAWantedStateThatCameDuringIt)
{
    placeAt(400, 0);
    sheet.onMoveDown();
    // The offset becomes 300 of 400. Neither wish below may change it, as the drag has not ended.
    run([this] { return sheet.onMove(300); });
    sheet.setWantedState(State::Expanded); // ignored while the drag is under way
    sheet.setWantedState(State::Closed);
    sheet.onMoveUp();
    // With velocity 0 the position decides, 300 / 400 = 0.75, so the sheet opens although Closed
    // was the last wish. The one report tells the owner so.
    run([this] { return sheet.onMoveUp(0); }); // three quarters open: settles open
    finish();
    EXPECT_EQ(sheet.state(), State::Expanded);
    EXPECT_EQ(sheet.offset(), 400);
    EXPECT_EQ(reported, std::vector<State>{State::Expanded});
}

TEST(BottomSheetAnchor, CarriesItsId)
{
    // The ids are compared as exact text, so a change in spelling or case fails here.
    EXPECT_EQ(id(Anchor::Open), QStringLiteral("open"));
    EXPECT_EQ(id(Anchor::Closed), QStringLiteral("closed"));
}

} // namespace
} // namespace tanvex::app
