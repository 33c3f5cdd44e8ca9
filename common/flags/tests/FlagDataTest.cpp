// Where the flags' gradients lie and where their freely drawn outlines stay, checked against the
// numbers their descriptions give.
#include "common/flags/CountryFlagVector.h"
#include "common/flags/image/FlagRenderer.h"
#include "common/flags/image/PathBox.h"

#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tanvex::common::flags;

namespace {

const FlagLayer& layerOf(const char* code, int layer)
{
    const FlagImage* image = countryFlagVector(QString::fromLatin1(code));
    EXPECT_NE(image, nullptr) << code;
    return *image->layers().at(static_cast<size_t>(layer - 1));
}

struct GradientCase {
    const char* code;
    int layer;
    FlagPoint start;
    FlagPoint end;
};
void PrintTo(const GradientCase& c, std::ostream* os)
{
    *os << c.code << " layer " << c.layer;
}

// Gradient points the descriptions state, most of them placed by the box rule (control points
// and arcs included), a few given outright.
const GradientCase Gradients[] = {
    {"AI", 3, {4.1238503f, -0.9021f}, {4.1238503f, 7.9021f}},
    {"AS", 5, {16.5275f, 3}, {15.771488f, 7.9022217f}},
    {"BL", 2, {10.5f, 5}, {10.5f, 13.0602f}},
    {"BM", 4, {4.1238503f, -0.9021f}, {4.1238503f, 7.9021f}},
    {"CH", 2, {10.5f, 15}, {10.5f, 4.592426e-16f}},
    {"CK", 3, {4.1239f, -0.9021f}, {4.1239f, 7.9021f}},
    {"CL", 5, {3.4999f, 1.4999f}, {3.4999f, 5.118f}},
    {"CM", 6, {10.5f, 5}, {10.5f, 9.5225f}},
    {"CN", 3, {8.7817f, 1.1964f}, {9.6388f, 9.241f}},
    {"CN", 4, {5, 2}, {5, 7.4271f}},
    {"CU", 7, {5, 0}, {5, 15}},
    {"CU", 8, {3.5f, 5.4999f}, {3.5f, 9.118f}},
    {"CW", 4, {6.5f, 3.4999f}, {6.5f, 7.118f}},
    {"CW", 5, {3, 1.5f}, {3, 4.2136f}},
    {"DM", 7, {10.5f, 4}, {10.5f, 11}},
    {"DZ", 4, {12.9999f, 5.4999f}, {12.9999f, 9.118f}},
    {"DZ", 5, {9.63f, 3}, {9.63f, 12}},
    {"EC", 5, {10.5f, 6}, {10.5f, 9.6001f}},
    {"ER", 3, {10.5f, 7.5f}, {10.5f, 15.5f}},
    {"ER", 4, {10.5f, 0}, {10.5f, 15}},
    {"ET", 5, {10.5f, 4}, {10.5f, 11}},
    {"ET", 6, {10.5f, 5}, {10.5f, 9.5225f}},
    {"EU", 3, {10.5f, 1.7929f}, {10.5f, 13.2071f}},
    {"FI", 2, {10.5f, 0}, {10.5f, 15}},
    {"FJ", 9, {4.75f, 0}, {4.75f, 7.5f}},
    {"FM", 3, {10.5f, 1.5f}, {10.5f, 13.118f}},
    {"GB", 3, {10.49815f, -1.4373f}, {10.49815f, 16.4373f}},
    {"GB-NIR", 3, {10.5f, 4}, {10.5f, 11}},
    {"GB-NIR", 4, {10.6008f, 6.0708f}, {10.6008f, 9}},
    {"GB-NIR", 5, {10.4981f, 2.9084f}, {10.4981f, 4.101f}},
    {"GB-NIR", 6, {10.5f, 2}, {10.5f, 5}},
    {"GB-SCT", 3, {10.50025f, -1.44f}, {10.50025f, 16.4347f}},
    {"GB-WLS", 4, {10.23025f, 1.8867f}, {10.23025f, 12.0684f}},
    {"GD", 4, {4.117f, 5.7969f}, {4.117f, 8.4701f}},
    {"GD", 6, {10.5f, 5}, {10.5f, 10}},
    {"GE", 2, {10.5f, 0}, {10.5f, 15}},
    {"GF", 4, {10.5f, 4.7501f}, {10.5f, 10.4032f}},
    {"GH", 5, {10.5f, 5.2501f}, {10.5f, 9.7726f}},
    {"GP", 3, {9.97225f, 3.002f}, {9.97225f, 7.8976f}},
    {"GP", 4, {8, 3.502f}, {8, 6.502f}},
    {"GP", 5, {10.5f, 11.002f}, {10.5f, 12.002f}},
    {"GR", 2, {10.5f, 0}, {10.5f, 14}},
    {"GS", 3, {4.1238503f, -0.9021f}, {4.1238503f, 7.9021f}},
    {"GS", 7, {18.5f, 8}, {18.5f, 11}},
    {"GS", 19, {18, 7}, {20, 8}},
    {"GU", 10, {10.9794f, 6.2374f}, {10.9794f, 9.7856f}},
    {"GW", 5, {4, 5.0001f}, {4, 9.5226f}},
    {"GY", 3, {10, 0}, {10, 15}},
    {"GY", 5, {5.25f, 0}, {5.25f, 15}},
    {"HM", 4, {4.1238503f, -0.9021f}, {4.1238503f, 7.9021f}},
    {"HN", 6, {14.5f, 5.7929f}, {14.5f, 7.2071f}},
    {"IO", 3, {4.1238503f, -0.9021f}, {4.1238503f, 7.9021f}},
};

class FlagGradientTest : public ::testing::TestWithParam<GradientCase> {};

TEST_P(FlagGradientTest, LiesWhereTheDescriptionPutsIt)
{
    const auto* gradient = std::get_if<LinearGradientBrush>(&layerOf(GetParam().code, GetParam().layer).fill);
    ASSERT_NE(gradient, nullptr);
    EXPECT_NEAR(gradient->start.x, GetParam().start.x, 1e-3);
    EXPECT_NEAR(gradient->start.y, GetParam().start.y, 1e-3);
    EXPECT_NEAR(gradient->end.x, GetParam().end.x, 1e-3);
    EXPECT_NEAR(gradient->end.y, GetParam().end.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Flags, FlagGradientTest, ::testing::ValuesIn(Gradients));

// Where a description gives a layer's span (the flags AD to CI give every one), the box rule
// over the layer's path gives it too, but for the few spans set on purpose; this catches a
// mistyped number in a path.
TEST(FlagGradientTest, StatedSpansAgreeWithTheBoxRule)
{
    const struct {
        const char* code;
        int layer;
    } departures[] = {{"AS", 5},
                      {"CH", 2},
                      {"CN", 3},
                      {"GS", 19},
                      {"AO", 5},
                      {"BB", 6},
                      {"GU", 10},
                      // Spans the descriptions of IQ to ZW set apart from the layer's own box: a band's
                      // gradient over part of it (KN), lines beyond the shapes (TM, TW, YT), a diagonal
                      // (PM) and an upward one (ZM), the mirrored corner bars whose control points the
                      // description lets differ (KR), and the boxes of outlines drawn freely (UG, VI, ZM).
                      {"KN", 4},
                      {"KR", 4},
                      {"PM", 7},
                      {"TM", 19},
                      {"TM", 20},
                      {"TW", 2},
                      {"UG", 9},
                      {"VI", 8},
                      {"YT", 8},
                      {"YT", 10},
                      {"ZM", 2},
                      {"ZM", 3}};
    int checked = 0;
    for (QLatin1StringView code : countryFlagCodes()) {
        const FlagImage* image = countryFlagVector(code);
        if (!image) {
            continue;
        }
        const auto layers = image->layers();
        for (size_t i = 0; i < layers.size(); ++i) {
            const auto* gradient = std::get_if<LinearGradientBrush>(&layers[i]->fill);
            if (!gradient || std::ranges::any_of(departures, [&](const auto& d) {
                    return code == QLatin1StringView(d.code) && d.layer == static_cast<int>(i + 1);
                })) {
                continue;
            }
            const GradientSpan rule = boxRuleSpan(*pathBox(layers[i]->path));
            const std::string where = code.data() + std::string(" layer ") + std::to_string(i + 1);
            EXPECT_NEAR(gradient->start.x, rule.start.x, 2e-3) << where;
            EXPECT_NEAR(gradient->start.y, rule.start.y, 2e-3) << where;
            EXPECT_NEAR(gradient->end.y, rule.end.y, 2e-3) << where;
            ++checked;
        }
    }
    EXPECT_GT(checked, 300);
}

struct FreeCase {
    const char* code;
    int layer;
    PathBox box; // as the description states it
};
void PrintTo(const FreeCase& c, std::ostream* os)
{
    *os << c.code << " layer " << c.layer;
}

// Layers whose outline the description leaves free: drawn inside the stated box.
const FreeCase FreeOutlines[] = {
    {"AD", 6, {9.02f, 6, 11.98f, 9}},
    {"AG", 5, {6, 1.5f, 15, 10.16f}},
    {"AL", 3, {5.66f, 3.12f, 15.34f, 12.29f}},
    {"AO", 5, {8.34f, 4.21f, 13.07f, 10.34f}},
    {"BB", 6, {8.02f, 4.59f, 12.98f, 10.5f}},
    {"BI", 5, {-2.08f, -1.44f, 23.08f, 16.43f}},
    {"BZ", 6, {6.99f, 4.03f, 14.01f, 11}},
    {"CA", 5, {7, 4, 14, 11}},
    {"CH", 3, {6, 3, 15, 12}},
    {"CV", 6, {4.52f, 6.07f, 11.47f, 13}},
    {"CY", 2, {5.5f, 2.1014f, 15.8774f, 8.9005f}},
    {"CY", 4, {6.4293f, 8.9293f, 14.5707f, 11.5617f}},
    {"DM", 8, {7.5534f, 4.5891f, 13.4995f, 10.5f}},
    {"EG", 6, {8, 6, 13, 9}},
    {"FK", 7, {12.1464f, 8.8819f, 18.5038f, 10.3536f}},
    {"FK", 8, {12.1464f, 7.3819f, 18.5038f, 8.8536f}},
    {"FK", 9, {12.1464f, 10.3819f, 18.5038f, 11.8536f}},
    {"GB-WLS", 4, {2.2288f, 1.8867f, 18.2317f, 12.0684f}},
    {"GP", 6, {8, 8.502f, 11.6503f, 10.502f}},
    {"GP", 7, {5.8488f, 1.0944f, 15.1199f, 9.1444f}},
    {"GP", 8, {6.5145f, 1.5881f, 14.56f, 8.5732f}},
    {"GQ", 5, {9.5785f, 6.078f, 11.422f, 9}},
    {"GT", 5, {8, 6.5f, 13, 9.3022f}},
    {"GU", 10, {10.1731f, 6.2374f, 11.7856f, 9.7856f}},
    {"HK", 3, {6.0786f, 3.0001f, 15, 11.8156f}},
    {"IM", 3, {4.0507f, 2.0889f, 17.0622f, 14.039f}},
};

class FreeOutlineTest : public ::testing::TestWithParam<FreeCase> {};

TEST_P(FreeOutlineTest, StaysInsideItsStatedBox)
{
    const auto box = pathBox(layerOf(GetParam().code, GetParam().layer).path);
    ASSERT_TRUE(box);
    const PathBox& stated = GetParam().box;
    // The round ends of dashes and bands take the usual quarter-circle control points, which lie up
    // to 0.05 beyond the curve itself.
    constexpr float Slack = 0.06f;
    EXPECT_GE(box->left, stated.left - Slack);
    EXPECT_GE(box->top, stated.top - Slack);
    EXPECT_LE(box->right, stated.right + Slack);
    EXPECT_LE(box->bottom, stated.bottom + Slack);
}

INSTANTIATE_TEST_SUITE_P(Flags, FreeOutlineTest, ::testing::ValuesIn(FreeOutlines));

// Free outlines whose descriptions also state how far the outline itself reaches (where its
// curves turn, not their control points) and how many cubic curves it has.
struct ReachCase {
    const char* code;
    int layer;
    PathBox reach;
    int curves;
};
void PrintTo(const ReachCase& c, std::ostream* os)
{
    *os << c.code << " layer " << c.layer;
}

const ReachCase Reaches[] = {
    // The white rim: x 6.29..15.00, y 1.26..9.00, 26 curves; the blue band: x 6.72 at the left,
    // 14.50 at the right, y 1.80 at the top and 8.50 at the bottom, 21 curves.
    {"GP", 7, {6.29f, 1.26f, 15.00f, 9.00f}, 26},
    {"GP", 8, {6.72f, 1.80f, 14.50f, 8.50f}, 21},
};

class FlagReachTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(FlagReachTest, ReachesAsFarAsItsDescriptionSays)
{
    const FlagLayer& layer = layerOf(GetParam().code, GetParam().layer);
    // The tight bounds of the curves, to the description's two decimals.
    const QRectF reach = toPainterPath(layer.path).boundingRect();
    const PathBox& stated = GetParam().reach;
    constexpr double Precision = 0.006;
    EXPECT_NEAR(reach.left(), stated.left, Precision);
    EXPECT_NEAR(reach.top(), stated.top, Precision);
    EXPECT_NEAR(reach.right(), stated.right, Precision);
    EXPECT_NEAR(reach.bottom(), stated.bottom, Precision);
    const auto curves = std::count_if(layer.path.begin(), layer.path.end(), [](const PathNode& node) {
        return node.command == PathCommand::CurveTo || node.command == PathCommand::RelativeCurveTo;
    });
    EXPECT_EQ(curves, GetParam().curves);
}

INSTANTIATE_TEST_SUITE_P(Flags, FlagReachTest, ::testing::ValuesIn(Reaches));

struct SubpathCase {
    const char* code;
    int layer;
    int subpaths;
};
void PrintTo(const SubpathCase& c, std::ostream* os)
{
    *os << c.code << " layer " << c.layer;
}

// Layers of several outlines, with the number of sub-paths their descriptions give.
const SubpathCase Subpaths[] = {
    {"AZ", 5, 2},  {"AI", 10, 3}, {"BI", 6, 3},  {"BL", 3, 3},  {"BL", 8, 3},     {"BM", 10, 3},    {"BY", 5, 4},
    {"BY", 6, 5},  {"BZ", 6, 8},  {"CC", 3, 2},  {"CK", 7, 8},  {"CN", 3, 4},     {"CV", 6, 8},     {"CY", 4, 2},
    {"DM", 8, 6},  {"DO", 9, 2},  {"EG", 6, 4},  {"ER", 5, 2},  {"ET", 6, 2},     {"EU", 3, 12},    {"FJ", 5, 2},
    {"FM", 3, 4},  {"GD", 5, 2},  {"GI", 5, 6},  {"GP", 6, 22}, {"GB-NIR", 6, 2}, {"GB-WLS", 4, 2}, {"GR", 2, 8},
    {"HK", 3, 10}, {"HR", 6, 4},  {"HR", 7, 15}, {"IM", 4, 7},  {"IN", 6, 2},     {"IO", 7, 9},
};

class FlagSubpathTest : public ::testing::TestWithParam<SubpathCase> {};

TEST_P(FlagSubpathTest, HasTheDescribedOutlines)
{
    // A move directly followed by another move starts no outline of its own.
    const auto& path = layerOf(GetParam().code, GetParam().layer).path;
    int subpaths = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const bool move = path[i].command == PathCommand::MoveTo || path[i].command == PathCommand::RelativeMoveTo;
        const bool nextIsMove = i + 1 < path.size() && (path[i + 1].command == PathCommand::MoveTo ||
                                                        path[i + 1].command == PathCommand::RelativeMoveTo);
        subpaths += move && !nextIsMove ? 1 : 0;
    }
    EXPECT_EQ(subpaths, GetParam().subpaths);
}

INSTANTIATE_TEST_SUITE_P(Flags, FlagSubpathTest, ::testing::ValuesIn(Subpaths));

} // namespace
