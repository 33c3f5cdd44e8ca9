/*
 * Pins the size rules, the transition offsets and the unit conversions of a background scope to
 * worked numbers. Each test calls plain functions or builds its own scope, so the tests share no
 * state.
 */
#include "common/presentation/uikit/SizeAdaptive.h"
#include "common/presentation/uikit/Transitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tanvex::common::uikit;

namespace {

TEST(SizeAdaptiveTest, TheMacWindowTakesTheNarrowTallForms)
{
    const QSizeF window(400, 800);
    EXPECT_FALSE(size::isWide(window));
    EXPECT_FALSE(size::isShort(window));
    EXPECT_EQ(size::defaultButtonWidthForButton(window), (size::Width{std::nullopt, 16}));
    EXPECT_EQ(size::scale(window, 15), 15);
    EXPECT_EQ(size::illustrationWidth(window), (size::Width{std::nullopt, 16}));
}

TEST(SizeAdaptiveTest, ThresholdsAreStrict)
{
    // Each limit is tried on its exact value and one step past it. At 501 the padding leaves 469,
    // so the maximum of 400 decides.
    EXPECT_EQ(size::defaultButtonWidthForButton({500, 800}).fixed, std::nullopt);
    EXPECT_EQ(size::defaultButtonWidthForButton({501, 800}).fixed, 400);
    EXPECT_FALSE(size::isWide({600, 900}));
    EXPECT_TRUE(size::isWide({601, 900}));
    EXPECT_FALSE(size::isShort({400, 720}));
    EXPECT_TRUE(size::isShort({400, 719}));
    EXPECT_EQ(size::minDimension({500, 500}), 500);
}

TEST(SizeAdaptiveTest, WideAndShortAtOnce)
{
    // The smaller side, 700, is above 600 while the height is below 720. It gives 700 x 0.6 = 420
    // for artwork, 20 x 700 / 1080 = 12.96 for a value, and a text factor of 0.924 that is held at
    // 1.
    const QSizeF window(1000, 700);
    EXPECT_TRUE(size::isWide(window));
    EXPECT_TRUE(size::isShort(window));
    EXPECT_NEAR(size::downScaleForShorts(window, 20), 12.96, 0.01);
    EXPECT_EQ(size::illustrationWidth(window), (size::Width{420, 0}));
    EXPECT_EQ(size::illustrationWidth(window, 0, 0.6, 500.0).fixed, 500);
    EXPECT_EQ(size::defaultButtonWidth(window).fixed, 400);
    EXPECT_EQ(size::scale(window, 15), 15);
    EXPECT_NEAR(size::scale({1200, 800}, 15), 15.84, 1e-9);
}

TEST(TransitionsTest, OffsetsTruncateTowardZeroAndSaturate)
{
    EXPECT_EQ(transitions::offsetForFactor(101, 0.5), 50);
    EXPECT_EQ(transitions::offsetForFactor(101, -0.5), -50);
    EXPECT_EQ(transitions::offsetForFactor(101, 0), 0);
    EXPECT_EQ(transitions::offsetForFactor(101, std::nan("")), 0);
    EXPECT_EQ(transitions::offsetForFactor(1e12, 1), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(transitions::fadeVeilAlpha(0), 0.5);
    EXPECT_EQ(transitions::fadeVeilAlpha(1), 0);
    EXPECT_EQ(transitions::slideEnter(0).offsetFactor, -0.5);
    EXPECT_EQ(transitions::slideEnter(1).veilAlpha, 0);
    EXPECT_EQ(transitions::slideExit(1).offsetFactor, 1);
}

} // namespace

#include "common/presentation/uikit/BackGroundScope.h"

namespace {

TEST(BackGroundScopeTest, ConvertsWithItsDensityAndStartsWithTheDefaults)
{
    // The smaller side of 60 px halves to 30, which is 15 dp at density 2; sp also takes the font
    // scale, 10 x 1.5 x 2 = 30.
    const BackGroundScope scope({2.0, 1.5}, {100, 60});
    EXPECT_EQ(scope.density(), 2.0);
    EXPECT_EQ(scope.fontScale(), 1.5);
    EXPECT_EQ(scope.dpToPx(10), 20);
    EXPECT_EQ(scope.roundDpToPx(10.3), 21);
    EXPECT_EQ(scope.pxToDp(30), 15);
    EXPECT_EQ(scope.spToPx(10), 30);
    EXPECT_EQ(scope.circleRadius, 15);
    EXPECT_EQ(scope.fillAlpha, 1.0F);
    EXPECT_EQ(scope.cornerRadius, 0);
    EXPECT_EQ(scope.borderWidth, 1);
    EXPECT_FALSE(scope.fillBrush.has_value());
    // A NaN width has to reach the radius; a minimum taken by comparison may return the height 4
    // instead, depending on argument order.
    EXPECT_TRUE(std::isnan(BackGroundScope({2, 1}, {std::nan(""), 4}).circleRadius));
}

} // namespace
