#include "common/flags/image/FlagImageBuilder.h"
#include "common/flags/image/FlagRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tanvex::common::flags;

namespace {

constexpr int PixelsPerUnit = 10;

QRgb at(const QImage& image, double x, double y)
{
    return image.convertToFormat(QImage::Format_ARGB32)
        .pixel(static_cast<int>(std::floor(x * PixelsPerUnit)), static_cast<int>(std::floor(y * PixelsPerUnit)));
}

QImage fieldWithStops(std::vector<GradientStop> stops)
{
    FlagLayer layer;
    layer.path = *parsePathData("M0 0 h21 v15 h-21 Z");
    layer.fill = LinearGradientBrush{std::move(stops), {10.5f, 5}, {10.5f, 10}};
    FlagImageBuilder builder(QStringLiteral("Test"), 21, 15, 21, 15);
    builder.addPath(std::move(layer));
    return renderFlagImage(builder.build(), QSize(21 * PixelsPerUnit, 15 * PixelsPerUnit));
}

void expectNear(QRgb actual, QRgb expected, int tolerance, const char* where)
{
    EXPECT_NEAR(qRed(actual), qRed(expected), tolerance) << where;
    EXPECT_NEAR(qGreen(actual), qGreen(expected), tolerance) << where;
    EXPECT_NEAR(qBlue(actual), qBlue(expected), tolerance) << where;
    EXPECT_EQ(qAlpha(actual), 255) << where;
}

// Stops whose positions fall back (0, 1, 0, 1) are drawn in their order, each position raised to
// the one before it: the first two colours run over the span, the last two meet at its end, and
// the last colour holds beyond it.
TEST(FlagGradientStopsTest, PositionsThatFallBackAreRaisedToTheOneBefore)
{
    const QImage image = fieldWithStops({{0, 0xFFFF0000}, {1, 0xFF00FF00}, {0, 0xFF0000FF}, {1, 0xFF000000}});
    expectNear(at(image, 10.5, 2), 0xFFFF0000, 2, "before the start");
    expectNear(at(image, 10.5, 7.55), 0xFF7F8000, 6, "half way");
    expectNear(at(image, 10.5, 9.85), 0xFF08F700, 6, "near the end");
    expectNear(at(image, 10.5, 12), 0xFF000000, 2, "past the end");
}

TEST(FlagGradientStopsTest, RisingStopsAreDrawnAsGiven)
{
    const QImage image = fieldWithStops({{0, 0xFFFF0000}, {0.5f, 0xFF0000FF}, {1, 0xFF00FF00}});
    expectNear(at(image, 10.5, 2), 0xFFFF0000, 2, "before the start");
    expectNear(at(image, 10.5, 7.55), 0xFF0000FF, 8, "the middle stop");
    expectNear(at(image, 10.5, 12), 0xFF00FF00, 2, "past the end");
}

} // namespace
