#include "common/flags/image/PathBox.h"

#include <gtest/gtest.h>

using namespace tanvex::common::flags;

namespace {

struct BoxCase {
    const char* what;
    const char* path;
    PathBox box;
};
void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.what;
}

const BoxCase Boxes[] = {
    {"a rectangle of relative lines", "M0 7 h21 v8 h-21 Z", {0, 7, 21, 15}},
    // The leaf of Grenada: a control point below the curve sets the bottom.
    {"curve control points",
     "M3.2949 7.5989 C3.578 8.052 3.9845 8.351 4.3631 8.4278 C4.5715 8.4701 4.1899 7.5142 4.3562 7.4102 "
     "C4.4981 7.3216 5.1808 8.1165 5.2406 7.9506 C5.3781 7.5691 5.297 7.0287 4.991 6.539 "
     "C4.552 5.8365 4.5348 6.3002 3.348 5.7969 C3.4721 6.5166 2.8559 6.8963 3.2949 7.5989 L3.2949 7.5989 Z",
     {2.8559f, 5.7969f, 5.3781f, 8.4701f}},
    // Two half arcs: the square around the circle; the move to the centre counts but lies inside.
    {"a circle of two arcs", "M10.5 7.5 m-2.5 0 a2.5 2.5 0 1 1 5 0 a2.5 2.5 0 1 1 -5 0", {8, 5, 13, 10}},
    {"an ellipse of two arcs, closed", "M17.5 9.5 a1 1.5 0 1 0 2 0 a1 1.5 0 1 0 -2 0 Z", {17.5f, 8, 19.5f, 11}},
    // One half arc alone covers only its own half.
    {"a half circle", "M9 7.5 a1.5 1.5 0 1 1 3 0", {9, 6, 12, 7.5f}},
    {"a quarter arc to an absolute point", "M19.25 1 A0.75 0.75 0 0 1 20 1.75", {19.25f, 1, 20, 1.75f}},
    // Radii too small to reach the end point are scaled up: a half circle of radius 3.
    {"an arc with too small radii", "M0 3 a1 1 0 1 1 6 0", {0, 0, 6, 3}},
    {"a rotated ellipse", "M0 0 a2 1 90 1 1 0 4 a2 1 90 1 1 0 -4", {-1, 0, 1, 4}},
    // After a close the current point is the start of the subpath.
    {"a line after a close", "M5 5 l1 0 l0 1 Z l-2 -2", {3, 3, 6, 6}},
    {"a path reaching out of the viewport", "M-1 15 L-1 0 L0 0 L21 7 L21 8 L0 15 Z", {-1, 0, 21, 15}},
    {"smooth and quadratic curves", "M0 0 S4 4 5 0 Q6 -2 7 0 T9 0", {0, -2, 9, 4}},
};

class PathBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(PathBoxTest, HoldsEveryNamedPoint)
{
    const auto nodes = parsePathData(GetParam().path);
    ASSERT_TRUE(nodes);
    const auto box = pathBox(*nodes);
    ASSERT_TRUE(box);
    const PathBox& want = GetParam().box;
    EXPECT_NEAR(box->left, want.left, 1e-5);
    EXPECT_NEAR(box->top, want.top, 1e-5);
    EXPECT_NEAR(box->right, want.right, 1e-5);
    EXPECT_NEAR(box->bottom, want.bottom, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(BoxRule, PathBoxTest, ::testing::ValuesIn(Boxes));

TEST(BoxRuleTest, RunsDownTheMiddleOfTheBox)
{
    const GradientSpan span = boxRuleSpan(PathBox{2.8559f, 5.7969f, 5.3781f, 8.4701f});
    EXPECT_EQ(span.start, (FlagPoint{4.117f, 5.7969f}));
    EXPECT_EQ(span.end, (FlagPoint{4.117f, 8.4701f}));
    // The centre is not rounded.
    EXPECT_EQ(boxRuleSpan(PathBox{-2.0821f, -1.4373f, 23.0784f, 16.4373f}).start.x, 10.49815f);
}

TEST(BoxRuleTest, AnEmptyPathHasNoBox)
{
    EXPECT_FALSE(pathBox({}));
}

} // namespace
