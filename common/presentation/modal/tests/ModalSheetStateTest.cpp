/*
 * Tests the sheet state without any QML, stepping its animations with a virtual clock. Each motion
 * runs as a coroutine in the fixture's scope and sets a flag when it completes, while the onHide
 * callback counts the reported closes. Heights are supplied by hand, which lets the tests separate
 * the wait for a measurement from the 400 ms slide that follows it.
 */
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/presentation/modal/ModalSheetState.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tanvex::common;
using namespace tanvex::common::coroutines;
using tanvex::common::modal::ModalSheetState;

namespace {

class ModalSheetStateTest : public ::testing::Test {
protected:
    // An open sheet of height 100.
    void open()
    {
        // Measured before showing, so show() need not wait and the 400 ms below cover the whole
        // slide.
        state.initHeight(100);
        run([this]() -> Task<void> { co_await state.show(); });
        clock->advanceBy(400);
        ASSERT_TRUE(done);
        ASSERT_EQ(state.translation(), 0);
        // Cleared so that the test's own motion can be watched with the same flag.
        done = false;
    }
    // `done` is set only when the body runs to its end; a cancelled motion leaves it false.
    template <class F>
    Job run(F f)
    {
        return scope->launch([this, f]() -> Task<void> {
            co_await f();
            done = true;
        });
    }

    ScopedVirtualClock clock;
    OwnedScope scope;
    int hides = 0;
    ModalSheetState state{[this] { ++hides; }};
    bool done = false;
};

TEST_F(ModalSheetStateTest, ANewStateIsHiddenAndHideDoesNothing)
{
    EXPECT_EQ(state.fraction(), 1.0);
    EXPECT_FALSE(state.visible());
    EXPECT_FALSE(state.canDrag());
    run([this]() -> Task<void> { co_await state.hide(); });
    // The clock has not moved, so hide() must have returned without starting a tween.
    EXPECT_TRUE(done);
    EXPECT_EQ(hides, 0);
}

TEST_F(ModalSheetStateTest, ShowWaitsForTheMeasurementThenSlidesUpIn400Ms)
{
    run([this]() -> Task<void> { co_await state.show(); });
    // However long it takes, show() stays pending without a height. The slide is timed from
    // initHeight(), not from the call.
    clock->advanceBy(1000);
    EXPECT_TRUE(state.visible());
    EXPECT_FALSE(done);
    state.initHeight(100);
    clock->advanceBy(200);
    EXPECT_GT(state.translation(), 0);
    EXPECT_LT(state.translation(), 100);
    clock->advanceBy(200);
    EXPECT_TRUE(done);
    EXPECT_EQ(state.translation(), 0);
    EXPECT_EQ(state.fraction(), 0);
}

TEST_F(ModalSheetStateTest, ShowOnAnOpenSheetStaysOpenAndTakesTheFullTween)
{
    open();
    run([this]() -> Task<void> { co_await state.show(); });
    // The tween runs from 0 to 0 and still takes its full time, so a caller awaiting show()
    // resumes after 400 ms even though nothing moves.
    clock->advanceBy(399);
    EXPECT_FALSE(done);
    EXPECT_EQ(state.translation(), 0);
    clock->advanceBy(1);
    EXPECT_TRUE(done);
}

TEST_F(ModalSheetStateTest, DragsStayBetweenOpenAndClosed)
{
    open();
    state.drag(-50);
    EXPECT_EQ(state.translation(), 0);
    state.drag(30);
    EXPECT_EQ(state.translation(), 30);
    EXPECT_DOUBLE_EQ(state.fraction(), 0.3);
    // 30 + 500 = 530 is cut to the height, 100.
    state.drag(500);
    EXPECT_EQ(state.translation(), 100);
}

struct ReleaseCase {
    const char* name;
    double translation;
    double velocity;
    bool closes;
};

// GoogleTest finds this overload by argument type and uses it to describe a failing case.
void PrintTo(const ReleaseCase& c, std::ostream* os)
{
    *os << "translation " << c.translation << ", velocity " << c.velocity;
}

class ModalReleaseTest : public ModalSheetStateTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ModalReleaseTest, SettleClosesPastSixTenthsOrOnAFling)
{
    const auto& c = GetParam();
    open();
    state.drag(c.translation);
    run([this, v = c.velocity]() -> Task<void> { co_await state.settle(v); });
    // 100 ms is well inside the 400 ms tween, so a slow release is still settling here.
    clock->advanceBy(100);
    // A fling leaves canDrag alone, so it is not checked. The NaN case is left out as well,
    // because NaN <= 2000 is false.
    if (c.velocity <= ModalSheetState::FlingVelocity) {
        EXPECT_FALSE(state.canDrag()); // while settling
    }
    // Long enough for either the tween or the spring to finish.
    clock->advanceBy(2000);
    ASSERT_TRUE(done);
    EXPECT_EQ(hides, c.closes ? 1 : 0);
    EXPECT_EQ(state.visible(), !c.closes);
    if (c.closes) {
        EXPECT_TRUE(std::isnan(state.height()));
        EXPECT_EQ(state.translation(), ModalSheetState::HiddenTranslation);
    } else {
        EXPECT_EQ(state.translation(), 0);
        EXPECT_TRUE(state.canDrag());
    }
}

// The height is 100, so the distance limit is 0.6 * 100 = 60, and both sides of it are tried at
// speed 0. The speed cases start at 10, too short to close by distance, so the speed alone decides
// them.
INSTANTIATE_TEST_SUITE_P(Releases, ModalReleaseTest,
                         ::testing::Values(ReleaseCase{"At60ReturnsOpen", 60, 0, false},
                                           ReleaseCase{"At61Closes", 61, 0, true},
                                           ReleaseCase{"At2000PxPerSecondIsSlow", 10, 2000, false},
                                           ReleaseCase{"At2000Point5Flings", 10, 2000.5, true},
                                           ReleaseCase{"NaNVelocityIsSlow", 10, std::nan(""), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModalSheetStateTest, AfterAHideTheNextShowSlidesInFromBelow)
{
    open();
    run([this]() -> Task<void> { co_await state.hide(); });
    clock->advanceBy(400);
    ASSERT_TRUE(done);
    EXPECT_EQ(hides, 1);
    done = false;
    run([this]() -> Task<void> { co_await state.show(); });
    // The hide cleared the old height, so the second show() waits until this one arrives. It then
    // starts at min(5000, 80) = 80, and 80 / 80 gives the fraction 1.
    state.initHeight(80);
    EXPECT_EQ(state.fraction(), 1.0); // starts one sheet height down
    clock->advanceBy(400);
    EXPECT_TRUE(done);
    EXPECT_EQ(state.translation(), 0);
}

TEST_F(ModalSheetStateTest, ACancelledHideNeitherResetsNorReports)
{
    open();
    auto job = run([this]() -> Task<void> { co_await state.hide(); });
    // Half of the 400 ms slide, so the sheet stops between open and closed.
    clock->advanceBy(200);
    job.cancel();
    // Enough time for the hide to have finished had it still been running.
    clock->advanceBy(400);
    EXPECT_EQ(hides, 0);
    EXPECT_TRUE(state.visible());
    EXPECT_GT(state.translation(), 0);
    EXPECT_LT(state.translation(), 100);
}

} // namespace
