/*
 * Checks the petal geometry functions on their own first, then the indicator item built on the
 * same rules. The geometry tests pin angles, alphas, sizes and error texts for spinner and
 * progress variants, partly through tables of cases. The item tests drive time with a virtual
 * clock, so head steps and the swing of the layer are checked at exact moments without waiting.
 */
#include "common/core/coroutines/Clock.h"
#include "common/presentation/cupertino/ActivityIndicatorGeometry.h"
#include "common/presentation/cupertino/CupertinoActivityIndicator.h"
#include "common/presentation/testing/QmlTestScene.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tanvex::common::cupertino;
using tanvex::common::presentation::testing::QmlTestScene;

namespace {

// Stands for an unset corner radius in the shape tests and for a bad argument in the error cases.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The angles of the petals in the half-open range [from, to); `to` must not exceed the number of
// petals.
std::vector<double> angles(const std::vector<Petal>& petals, std::size_t from, std::size_t to)
{
    std::vector<double> out;
    for (std::size_t i = from; i < to; ++i) {
        out.push_back(petals[i].angle);
    }
    return out;
}

TEST(ActivityIndicatorGeometryTest, DefaultSpinnerHasEightIdlePetalsAndAFiveStepTail)
{
    auto petals = spinnerPetals(8, 1.0 / 3.0, 0.1, 0.0);
    ASSERT_TRUE(petals);
    // The idle petals come first in the list and the tail follows, so index 8 is the first tail
    // petal. The size is asserted before the indexing below relies on it.
    ASSERT_EQ(petals->size(), 8u + 5u);
    EXPECT_EQ(angles(*petals, 0, 8), (std::vector<double>{0, 45, 90, 135, 180, 225, 270, 315}));
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_DOUBLE_EQ((*petals)[i].alpha, 0.1);
    }
    // The tail fades in along the direction of rotation: its first petal, at the head position, is
    // invisible and its last is opaque.
    const std::vector<double> tail{0, 0.25, 0.5, 0.75, 1.0};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ((*petals)[8 + i].alpha, tail[i]);
        EXPECT_DOUBLE_EQ((*petals)[8 + i].angle, 45.0 * static_cast<double>(i));
    }
}

TEST(ActivityIndicatorGeometryTest, HeadMovesOnePositionPerEighthOfTheTurn)
{
    auto petals = spinnerPetals(8, 1.0 / 3.0, 0.1, 2.9);
    ASSERT_TRUE(petals);
    EXPECT_DOUBLE_EQ(petals->at(8).angle, 90.0); // floor(2.9) = 2 positions on
    // The tail's fifth petal lies four steps past the first, at 270 degrees.
    EXPECT_DOUBLE_EQ(petals->back().angle, 90.0 + 4 * 45.0);
}

TEST(ActivityIndicatorGeometryTest, SevenPetalsUseAWholeDegreeStepForIdleAndARealStepForTheHead)
{
    auto petals = spinnerPetals(7, 1.0 / 3.0, 0.1, 0.0);
    ASSERT_TRUE(petals);
    // The idle step is 360 / 7 cut to 51, so the last petal sits at 306 and not at about 308.6.
    EXPECT_EQ(angles(*petals, 0, 7), (std::vector<double>{0, 51, 102, 153, 204, 255, 306}));
    // Index 7 is the first head petal, at 0 degrees; the next one shows the uncut step of 360 / 7.
    EXPECT_NEAR(petals->at(7 + 1).angle, 51.43, 0.01);
}

TEST(ActivityIndicatorGeometryTest, PetalShapeOfTheDefaultsAndOfANonSquareArea)
{
    const auto square = petalShape(30, 30, 8, 1.0 / 3.0, NaN);
    // 30 / 8 petals = 3.75 wide. The ring's radius is 15 and its inner third stays free, which
    // leaves a length of 10.
    EXPECT_DOUBLE_EQ(square.rect.width(), 3.75);
    EXPECT_DOUBLE_EQ(square.rect.height(), 10.0);
    EXPECT_DOUBLE_EQ(square.rect.x(), (30 - 3.75) / 2);
    // The petal lies below the centre: 15 plus the free inner radius of 5.
    EXPECT_DOUBLE_EQ(square.rect.y(), 20.0);
    // With NaN as the last argument the corners are fully round, at half the petal's width.
    EXPECT_DOUBLE_EQ(square.cornerRadius, 3.75 / 2);
    // 40 x 30: the 30 x 30 ring is centred horizontally.
    const auto wide = petalShape(40, 30, 8, 1.0 / 3.0, NaN);
    EXPECT_DOUBLE_EQ(wide.rect.x(), square.rect.x() + 5.0);
    EXPECT_DOUBLE_EQ(wide.rect.y(), square.rect.y());
    EXPECT_EQ(wide.center, QPointF(20, 15));
    // innerRadius 1: petals of length 0.
    EXPECT_DOUBLE_EQ(petalShape(30, 30, 8, 1.0, NaN).rect.height(), 0.0);
}

// One row of the progress table: `idle` counts the dim petals that come before the lit ones in the
// result.
struct ProgressCase {
    const char* name;
    double progress;
    int idle;
    std::vector<double> lit; // alphas of the progress petals, in order
};

// GoogleTest finds this by argument-dependent lookup and shows the values in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const ProgressCase& c, std::ostream* os)
{
    *os << "progress " << c.progress << ", " << c.idle << " idle";
}

class ProgressPetalsTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressPetalsTest, LightsPetalsOneAfterAnother)
{
    const auto& c = GetParam();
    auto petals = progressPetals(8, 1.0 / 3.0, 0.1, c.progress, 0.0);
    ASSERT_TRUE(petals);
    // Must be an ASSERT: with too few petals the at() calls below would throw.
    ASSERT_EQ(petals->size(), static_cast<std::size_t>(c.idle) + c.lit.size());
    for (std::size_t i = 0; i < c.lit.size(); ++i) {
        // Compared with a tolerance because the fraction of 0.999 * 8 is not exact in binary.
        EXPECT_NEAR(petals->at(static_cast<std::size_t>(c.idle) + i).alpha, c.lit[i], 1e-9) << i;
    }
}

// Progress times 8 gives the opaque petals, and the next petal takes the fraction: 0.5 gives 4 and
// 0; 0.999 gives 7.992, so seven opaque and one at 0.992. Full progress yields the same alphas as
// the spinner's tail. The names become part of the test names, so they must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Progress, ProgressPetalsTest,
                         ::testing::Values(ProgressCase{"zero", 0.0, 0, {0}},
                                           ProgressCase{"half", 0.5, 2, {1, 1, 1, 1, 0}},
                                           ProgressCase{"almost", 0.999, 3, {1, 1, 1, 1, 1, 1, 1, 0.992, 0}},
                                           ProgressCase{"full", 1.0, 8, {0, 0.25, 0.5, 0.75, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// One rejected call; `progressVariant` selects the function, and `progress` has no effect on
// spinner rows.
struct BadCase {
    const char* name;
    bool progressVariant;
    int count;
    double innerRadius;
    double progress;
    const char* message;
};

void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << (c.progressVariant ? "progress" : "spinner") << " count " << c.count << ", inner radius " << c.innerRadius
        << ", progress " << c.progress;
}

class IndicatorArgumentTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(IndicatorArgumentTest, FailsWithTheIndicatorsMessage)
{
    const auto& c = GetParam();
    // The remaining arguments stay the same in every row, so the row's own values decide which
    // check fails.
    auto petals = c.progressVariant ? progressPetals(c.count, c.innerRadius, 0.1, c.progress, 0)
                                    : spinnerPetals(c.count, c.innerRadius, 0.1, 0);
    // Stops here if the call succeeded, since error() may be read only on a failed result.
    ASSERT_FALSE(petals);
    EXPECT_EQ(petals.error().kind, tanvex::common::ErrorKind::InvalidArgument);
    // The whole text is compared, so rewording a message, even its spelling, breaks these rows.
    EXPECT_EQ(petals.error().message.toStdString(), c.message);
}

// The NaN rows matter because NaN compares false with both bounds: a check written as x < 0 || x >
// 1 would let it through. With 361 petals the whole-degree step 360 / 361 is 0, hence the message
// about the step.
INSTANTIATE_TEST_SUITE_P(
    Arguments, IndicatorArgumentTest,
    ::testing::Values(BadCase{"spinnerNegativeRadius", false, 8, -0.1, 1, "innerRaius should be from 0 to 1"},
                      BadCase{"spinnerRadiusAboveOne", false, 8, 1.1, 1, "innerRaius should be from 0 to 1"},
                      BadCase{"spinnerRadiusNaN", false, 8, NaN, 1, "innerRaius should be from 0 to 1"},
                      BadCase{"spinnerTooManyPetals", false, 361, 0.3, 1, "Step must be positive, was: 0."},
                      BadCase{"progressRadius", true, 8, 1.5, 0.5, "innerRadius must be from 0 to 1"},
                      BadCase{"progressAboveOne", true, 8, 0.3, 1.01, "progress must be from 0 to 1"},
                      BadCase{"progressNaN", true, 8, 0.3, NaN, "progress must be from 0 to 1"},
                      BadCase{"progressNoPetals", true, 0, 0.3, 0.5, "count must be > 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ActivityIndicatorTest, SpinnerHeadStepsOnWithTheClockAndProgressOneSwingsFromMinus88)
{
    // Declared before the scene, so it is in place when the indicators are created and is
    // destroyed after them.
    tanvex::common::coroutines::ScopedVirtualClock clock;
    QmlTestScene scene({60, 60});
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import Tanvex.Presentation.Cupertino
        Item {
            property real p: 0.5
            CupertinoActivityIndicator { objectName: "spinner" }
            CupertinoActivityIndicator { objectName: "progress"; progress: parent.p; x: 30 }
        }
    )")) << scene.errors().toStdString();
    auto* spinner = qobject_cast<CupertinoActivityIndicator*>(scene.find(QStringLiteral("spinner")));
    auto* progress = qobject_cast<CupertinoActivityIndicator*>(scene.find(QStringLiteral("progress")));
    // Catches a missing object or a wrong type before the pointers are used.
    ASSERT_TRUE(spinner && progress);
    EXPECT_EQ(spinner->width(), 30);
    // The spinner sets no progress, and that alone makes it the other variant.
    EXPECT_FALSE(spinner->isProgressVariant());
    EXPECT_TRUE(progress->isProgressVariant());
    EXPECT_DOUBLE_EQ(spinner->head(), 0.0);
    // One turn takes 1000 ms over 8 positions, so 125 ms is exactly one step.
    clock->advanceBy(125);
    EXPECT_DOUBLE_EQ(spinner->head(), 1.0);
    clock->advanceBy(875);
    EXPECT_DOUBLE_EQ(spinner->head(), 0.0); // once around in 1000 ms

    EXPECT_DOUBLE_EQ(progress->layerRotation(), -88.0);
    // Reaches the indicator through its binding to parent.p and starts the swing.
    scene.root()->setProperty("p", 1.0);
    clock->advanceBy(1000);
    // Halfway through only the bounds are checked, so the easing curve may change while the 2000
    // ms duration and the end angle may not.
    EXPECT_GT(progress->layerRotation(), -88.0);
    EXPECT_LT(progress->layerRotation(), 180.0);
    clock->advanceBy(1000);
    EXPECT_DOUBLE_EQ(progress->layerRotation(), 180.0);
    // Back below 1: the layer shows -88 at once.
    scene.root()->setProperty("p", 0.9);
    EXPECT_DOUBLE_EQ(progress->layerRotation(), -88.0);
}

// Unlike the scene above, there is no earlier progress to swing from, so the end angle must show
// without any clock advance.
TEST(ActivityIndicatorTest, FirstShownAtProgressOneDoesNotSwing)
{
    CupertinoActivityIndicator indicator;
    indicator.setProgress(1.0);
    EXPECT_DOUBLE_EQ(indicator.layerRotation(), 180.0);
}

TEST(ActivityIndicatorTest, BadArgumentsDrawNothingAndTellWhy)
{
    CupertinoActivityIndicator indicator;
    indicator.setInnerRadius(1.1);
    EXPECT_EQ(indicator.errorString(), QStringLiteral("innerRaius should be from 0 to 1"));
    // A valid value must clear the error again, so the indicator can recover without being
    // recreated.
    indicator.setInnerRadius(0.5);
    EXPECT_TRUE(indicator.errorString().isEmpty());
}

} // namespace
