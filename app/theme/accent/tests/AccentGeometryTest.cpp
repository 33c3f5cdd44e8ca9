/*
 * Checks the accent placement arithmetic and the accent highlighting on plain values, without a
 * scene. The worked example chains the calls, passing tailTop's result to the position functions,
 * while the parameterised cases vary only the inputs of the tail's x. The expected numbers follow
 * from the constants in AccentGeometry.h.
 */
#include "app/texts/TextWithAccents.h"
#include "app/theme/accent/AccentGeometry.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tanvex::app;
using namespace tanvex::app::accent;

namespace {

// The target is 120 x 80 px here. The tail's x is 100 + 120 / 2 = 160. The bubble fills the 800 px
// overlay, so its x is 0, and its y is 296 + 15 = 311 below, or 168 - 150 + 1 = 19 above.
TEST(AccentGeometryTest, TheWorkedExampleAtDensityTwo)
{
    const QPointF target(100, 200);
    const QSizeF size(60, 40);
    const double below = tailTop(AccentPlacement::Below, target.y(), size.height(), 2);
    EXPECT_DOUBLE_EQ(below, 296);
    EXPECT_EQ(tailPosition(target, size, below, 800, 2), QPoint(160, 296));
    EXPECT_DOUBLE_EQ(bubbleOuterWidth({800, 1600}, 2), 800); // 400 dp wide: not wide
    EXPECT_EQ(bubblePosition(target, size, AccentPlacement::Below, below, {800, 150}, 800, 2), QPoint(0, 311));

    const double above = tailTop(AccentPlacement::Above, target.y(), size.height(), 2);
    EXPECT_DOUBLE_EQ(above, 168);
    EXPECT_EQ(bubblePosition(target, size, AccentPlacement::Above, above, {800, 150}, 800, 2), QPoint(0, 169 - 150));
}

struct TailCase {
    const char* name;
    double targetX, targetWidthDp, overlayWidth;
    int expectedX;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in TailCase's namespace.
void PrintTo(const TailCase& c, std::ostream* os)
{
    *os << c.name;
}

class TailTest : public ::testing::TestWithParam<TailCase> {};

TEST_P(TailTest, TheLeftEdgeSitsAtTheTargetCentreWithin40Dp)
{
    const auto& c = GetParam();
    EXPECT_EQ(tailPosition({c.targetX, 10}, {c.targetWidthDp, 20}, 10.5, c.overlayWidth, 1).x(), c.expectedX);
}

// HalfRoundsUp has its centre at 125.5. NarrowerThanMargins leaves no room between the margins and
// keeps the left one. NotFinite counts the x as 0, so the centre 5 is moved to 40. Huge saturates
// to the largest int before it is clamped to 360.
INSTANTIATE_TEST_SUITE_P(Cases, TailTest,
                         ::testing::Values(TailCase{"Centre", 100, 50, 400, 125},
                                           TailCase{"HalfRoundsUp", 100, 51, 400, 126},
                                           TailCase{"LeftEdge", 0, 20, 400, 40},
                                           TailCase{"RightEdge", 380, 20, 400, 360},
                                           TailCase{"NarrowerThanMargins", 10, 10, 60, 40},
                                           TailCase{"NotFinite", std::numeric_limits<double>::quiet_NaN(), 10, 400, 40},
                                           TailCase{"Huge", 1e30, 10, 400, 360}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AccentGeometryTest, BubbleWidthAndClamping)
{
    EXPECT_DOUBLE_EQ(bubbleOuterWidth({1200, 800}, 1), 432); // wide: 400 dp + margins
    EXPECT_DOUBLE_EQ(bubbleOuterWidth({1200, 500}, 1), 1200); // the smaller side decides
    EXPECT_DOUBLE_EQ(bubbleOuterWidth({400, 800}, 1), 400); // not wide: the whole width
    // centred on the target, kept inside the overlay
    EXPECT_EQ(bubblePosition({600, 100}, {40, 40}, AccentPlacement::Below, 148, {432, 90}, 1200, 1).x(), 404);
    // The centred position would be -196 here and 974 in the next case; the range is 0 to 1200 -
    // 432 = 768.
    EXPECT_EQ(bubblePosition({0, 100}, {40, 40}, AccentPlacement::Below, 148, {432, 90}, 1200, 1).x(), 0);
    EXPECT_EQ(bubblePosition({1180, 100}, {20, 40}, AccentPlacement::Below, 148, {432, 90}, 1200, 1).x(), 768);
    // above, close to the top: it may leave the window, nothing moves it down
    EXPECT_EQ(bubblePosition({100, 100}, {40, 40}, AccentPlacement::Above, 84, {432, 90}, 1200, 1).y(),
              -5); // -5.5 rounds up
}

// Spans follow the order of the accent list, not of the text: both "A:" at 0 and 16, then "B:" at
// 8. An accent that isn't found, or is blank, adds none.
TEST(AccentGeometryTest, AccentsHighlightEveryOccurrenceOfEveryPassage)
{
    const StyleSpan style{.weight = 600};
    const auto t = resTextWithAccents("A: one. B: two. A: three.", "A:,B:,missing", style);
    ASSERT_EQ(t.spans.size(), 3U);
    EXPECT_EQ(t.spans[0].start, 0);
    EXPECT_EQ(t.spans[1].start, 16);
    EXPECT_EQ(t.spans[2].start, 8);
    EXPECT_TRUE(resTextWithAccents("A: <b>", " ", style).spans.empty());
    EXPECT_EQ(resTextWithAccents("A: <b>", "A:", style).toHtml(),
              "<span style=\"font-weight:600\">A:</span> &lt;b&gt;");
}

} // namespace
