/*
 * Checks the renderer at three levels: the elements of the QPainterPath, single pixels and whole
 * images. Pixel tests usually make layers with solidLayer, join them with imageOf, render at ten
 * pixels per viewport unit and look up viewport points through at. Where an exact colour is
 * expected, the sample lies off the partly covered pixels of an edge, so a changed shape or scale
 * needs its sample points worked out again.
 */
#include "common/flags/image/FlagImageBuilder.h"
#include "common/flags/image/FlagRenderer.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace tanvex::common::flags;

namespace {

constexpr int PixelsPerUnit = 10;
const QSize Pixels(21 * PixelsPerUnit, 15 * PixelsPerUnit);

// A path that does not parse is reported as a failure and replaced by an empty one, so the test
// runs on instead of reading a missing value. The stroke keeps its transparent default.
FlagLayer solidLayer(const char* path, QRgb colour, FillRule rule = FillRule::EvenOdd)
{
    FlagLayer layer;
    const auto nodes = parsePathData(path);
    EXPECT_TRUE(nodes) << path;
    layer.path = nodes.value_or(std::vector<PathNode>{});
    layer.fill = SolidBrush{colour};
    layer.fillRule = rule;
    return layer;
}

FlagImage imageOf(std::vector<FlagLayer> layers)
{
    FlagImageBuilder builder(QStringLiteral("Test"), 21, 15, 21, 15);
    for (FlagLayer& layer : layers) {
        builder.addPath(std::move(layer));
    }
    return builder.build();
}

// The colour of the pixel that holds the viewport point (x, y).
QRgb at(const QImage& image, double x, double y)
{
    // Rounds down to the pixel that holds the point: (10.5, 6.15) is pixel (105, 61). A point on a
    // pixel's edge belongs to the pixel to the right or below, so (10, 7.5) reads row 75, whose
    // middle is at 7.55.
    return image.convertToFormat(QImage::Format_ARGB32)
        .pixel(static_cast<int>(std::floor(x * PixelsPerUnit)), static_cast<int>(std::floor(y * PixelsPerUnit)));
}

TEST(FlagRendererTest, AnOpenDiscFillsWholeAndItsFirstMoveDrawsNothing)
{
    const char* disc = "M10.5 7.5 m-1.5 0 a1.5 1.5 0 1 1 3 0 a1.5 1.5 0 1 1 -3 0";
    const QPainterPath path = toPainterPath(*parsePathData(disc));
    ASSERT_GT(path.elementCount(), 0);
    EXPECT_TRUE(path.elementAt(0).isMoveTo());
    // The relative move counts from the first one, 10.5 - 1.5 = 9, and the path begins there with
    // no element left at the disc's centre.
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(9, 7.5));

    const QImage image = renderFlagImage(imageOf({solidLayer(disc, 0xFFFF0000)}), Pixels);
    // These points lie at most 1.35 from the centre and the outer ones 1.7, which keeps both clear
    // of the blended edge at radius 1.5.
    for (const QPointF& inside : {QPointF(10.5, 7.5), QPointF(10.5, 6.15), QPointF(10.5, 8.85), QPointF(9.15, 7.5),
                                  QPointF(11.85, 7.5), QPointF(9.6, 6.6), QPointF(11.4, 8.4)}) {
        EXPECT_EQ(at(image, inside.x(), inside.y()), 0xFFFF0000u) << inside.x() << "," << inside.y();
    }
    for (const QPointF& outside : {QPointF(8.8, 7.5), QPointF(12.2, 7.5), QPointF(10.5, 5.8), QPointF(10.5, 9.2)}) {
        EXPECT_EQ(qAlpha(at(image, outside.x(), outside.y())), 0) << outside.x() << "," << outside.y();
    }
}

// The ends are 3 apart, twice the radius, so the centre can only be the middle of the chord,
// (10.5, 7.5), and both values of the flag give the same curve.
TEST(FlagRendererTest, AnArcOneDiameterLongIsAHalfEllipseWhateverItsLargeArcFlag)
{
    const QPainterPath large = toPainterPath(*parsePathData("M9 7.5 a1.5 1.5 0 1 1 3 0"));
    const QPainterPath small = toPainterPath(*parsePathData("M9 7.5 a1.5 1.5 0 0 1 3 0"));
    EXPECT_EQ(large, small);
    for (int i = 0; i <= 20; ++i) {
        const QPointF p = large.pointAtPercent(i / 20.0);
        EXPECT_NEAR(std::hypot(p.x() - 10.5, p.y() - 7.5), 1.5, 1e-3) << i;
        EXPECT_LE(p.y(), 7.5 + 1e-9) << "sweep 1 runs over the top";
    }
    // Two quarter-turn curves.
    EXPECT_EQ(large.elementCount(), 1 + 2 * 3);
}

// The ends are 6 apart, so radius 1 has to grow to 3, with the centre at (3, 3). The tolerance
// leaves room for curves that only approximate a circle.
TEST(FlagRendererTest, RadiiTooSmallForTheirArcAreScaledUp)
{
    const QPainterPath path = toPainterPath(*parsePathData("M0 3 a1 1 0 1 1 6 0"));
    for (int i = 0; i <= 10; ++i) {
        const QPointF p = path.pointAtPercent(i / 10.0);
        EXPECT_NEAR(std::hypot(p.x() - 3, p.y() - 3), 3, 2e-3) << i;
    }
}

// The close goes back from (6, 6) to (2, 2), so the relative line must end at (4, 2), after a move
// of its own.
TEST(FlagRendererTest, ADrawingCommandAfterACloseStartsAtTheSubpathsStart)
{
    const QPainterPath path = toPainterPath(*parsePathData("M2 2 h4 v4 Z l2 0"));
    const int n = path.elementCount();
    ASSERT_GE(n, 2);
    EXPECT_TRUE(path.elementAt(n - 2).isMoveTo());
    EXPECT_EQ(QPointF(path.elementAt(n - 2)), QPointF(2, 2));
    EXPECT_EQ(QPointF(path.elementAt(n - 1)), QPointF(4, 2));
}

TEST(FlagRendererTest, AGradientKeepsItsColoursBeyondItsEnds)
{
    FlagLayer layer = solidLayer("M0 0 h21 v15 h-21 Z", 0);
    layer.fill = LinearGradientBrush{{{0, 0xFFFF0000}, {1, 0xFF0000FF}}, {10.5f, 5}, {10.5f, 10}};
    const QImage image = renderFlagImage(imageOf({layer}), Pixels);
    // The gradient runs from y = 5 to y = 10. Samples at 4.95 and 10.05 fall in the last row
    // before it and the first row after it, where the end colours must still be exact.
    for (double y : {0.05, 2.5, 4.95}) {
        EXPECT_EQ(at(image, 3, y), 0xFFFF0000u) << y;
    }
    for (double y : {10.05, 12.5, 14.95}) {
        EXPECT_EQ(at(image, 18, y), 0xFF0000FFu) << y;
    }
    // Row 75 has its middle at 7.55, which is 51% of the way: red is about 125 and blue about 130,
    // both within the tolerance.
    const QRgb middle = at(image, 10, 7.5);
    EXPECT_NEAR(qRed(middle), 128, 4);
    EXPECT_NEAR(qBlue(middle), 128, 4);
    EXPECT_EQ(at(image, 1, 7.55), at(image, 20, 7.55)) << "constant along a row";
}

// The shape reaches 5 units, or 50 pixels, past the viewport on every side, while the canvas
// leaves a margin of 10 pixels round the target. Without clipping, the margin would turn green.
TEST(FlagRendererTest, NothingIsDrawnOutsideTheTarget)
{
    const FlagImage image = imageOf({solidLayer("M-5 -5 h31 v25 h-31 Z", 0xFF00FF00)});
    QImage canvas(QSize(230, 170), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the canvas is read.
        QPainter painter(&canvas);
        paintFlagImage(painter, image, QRectF(10, 10, 210, 150));
    }
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const bool inside = x >= 10 && x < 220 && y >= 10 && y < 160;
            // An assertion rather than an expectation, so that a failure stops at the first wrong
            // pixel instead of reporting thousands.
            ASSERT_EQ(canvas.pixel(x, y), inside ? 0xFF00FF00u : 0u) << x << "," << y;
        }
    }
}

// Half the viewport each way, 10.5 by 7.5, becomes 50 by 20 pixels. The edges fall between pixels,
// so the neighbours on either side are either full or empty.
TEST(FlagRendererTest, TheViewportIsScaledInXAndYIndependently)
{
    const QImage image = renderFlagImage(imageOf({solidLayer("M0 0 h10.5 v7.5 h-10.5 Z", 0xFF000000)}), QSize(100, 40));
    EXPECT_EQ(image.pixel(49, 19), 0xFF000000u);
    EXPECT_EQ(image.pixel(50, 19), 0u);
    EXPECT_EQ(image.pixel(49, 20), 0u);
}

// Both layers should end near alpha 64: 128 * 0.5 for the solid one and 255 * 0.25 for the
// gradient. The gradient's two stops are equal, so the sampled position does not affect its
// colour.
TEST(FlagRendererTest, AlphasMultiplyTheBrushesAlpha)
{
    FlagLayer solid = solidLayer("M0 0 h10 v15 h-10 Z", 0x80FF0000);
    solid.fillAlpha = 0.5f;
    FlagLayer gradient = solidLayer("M11 0 h10 v15 h-10 Z", 0);
    gradient.fill = LinearGradientBrush{{{0, 0xFF00FF00}, {1, 0xFF00FF00}}, {16, 0}, {16, 15}};
    gradient.fillAlpha = 0.25f;
    const QImage image = renderFlagImage(imageOf({solid, gradient}), Pixels);
    EXPECT_NEAR(qAlpha(at(image, 5, 7)), 64, 1);
    EXPECT_NEAR(qAlpha(at(image, 16, 7)), 64, 1);
}

// The point (7, 7) lies in the inner square. Drawn the same way round, the two outlines wind round
// it twice, which is even but not zero, so the rules differ. Drawn opposite ways the windings
// cancel to 0, and both rules leave a hole.
TEST(FlagRendererTest, FillRulesDecideWhichNestedOutlinesAreHoles)
{
    const char* sameWay = "M2 2 h10 v10 h-10 Z M5 5 h4 v4 h-4 Z";
    const char* otherWay = "M2 2 h10 v10 h-10 Z M5 5 v4 h4 v-4 Z";
    struct Case {
        const char* path;
        FillRule rule;
        bool holeFilled;
    };
    for (const Case& c : {Case{sameWay, FillRule::EvenOdd, false}, Case{sameWay, FillRule::NonZero, true},
                          Case{otherWay, FillRule::EvenOdd, false}, Case{otherWay, FillRule::NonZero, false}}) {
        const QImage image = renderFlagImage(imageOf({solidLayer(c.path, 0xFF0000FF, c.rule)}), Pixels);
        EXPECT_EQ(at(image, 3, 3), 0xFF0000FFu) << c.path;
        EXPECT_EQ(at(image, 7, 7), c.holeFilled ? 0xFF0000FFu : 0u) << c.path << (c.rule == FillRule::EvenOdd);
    }
}

TEST(FlagRendererTest, TransparentStrokesLeaveNoMark)
{
    FlagLayer stroked = solidLayer("M3 3 L18 4 L10 12 Z", 0xFFFF8000);
    stroked.strokeWidth = 3; // the transparent default stroke, made wide
    // Copied from the other layer so that the two differ in stroke width alone.
    FlagLayer unstroked = stroked;
    unstroked.strokeWidth = 0;
    EXPECT_EQ(renderFlagImage(imageOf({stroked}), Pixels), renderFlagImage(imageOf({unstroked}), Pixels));
}

TEST(FlagRendererTest, AStrokeIsCentredOnItsPathOverTheFill)
{
    FlagLayer line = solidLayer("M2 7.5 L19 7.5", 0x00000000);
    line.stroke = SolidBrush{0xFFFFFFFF};
    line.strokeWidth = 0.5f;
    const QImage image = renderFlagImage(imageOf({line}), Pixels);
    // The stroke covers y from 7.25 to 7.75, pixel rows 72.5 to 77.5. Rows 73 and 76 are fully
    // covered, 71 and 78 are untouched, and the half-covered rows 72 and 77 are not sampled.
    EXPECT_EQ(at(image, 10, 7.3), 0xFFFFFFFFu);
    EXPECT_EQ(at(image, 10, 7.65), 0xFFFFFFFFu);
    EXPECT_EQ(qAlpha(at(image, 10, 7.15)), 0);
    EXPECT_EQ(qAlpha(at(image, 10, 7.85)), 0);
    // A square or round cap would reach x = 1.75 and colour this pixel.
    EXPECT_EQ(qAlpha(at(image, 1.8, 7.5)), 0) << "butt caps end at the path's ends";
}

// A corner whose miter would be `ratio` stroke widths long (SVG's measure), its point up at
// (10.5, 6); the miter limit is 4.
QImage corner(double ratio)
{
    // The miter ratio is 1 / sin(half the angle), so a ratio of 3 gives a half angle of about 19.5
    // degrees. Both legs are 6 units long and run downwards, which keeps them within the viewport.
    const double half = std::asin(1 / ratio); // half the corner's angle
    const double dx = 6 * std::sin(half);
    const double dy = 6 * std::cos(half);
    FlagLayer layer;
    layer.path = {PathNode{PathCommand::MoveTo, {static_cast<float>(10.5 - dx), static_cast<float>(6 + dy)}},
                  PathNode{PathCommand::LineTo, {10.5f, 6}},
                  PathNode{PathCommand::LineTo, {static_cast<float>(10.5 + dx), static_cast<float>(6 + dy)}}};
    layer.fill = SolidBrush{0};
    layer.stroke = SolidBrush{0xFF000000};
    layer.strokeWidth = 1;
    return renderFlagImage(imageOf({layer}), Pixels);
}

TEST(FlagRendererTest, TheMiterLimitIsSvgsRatioOfMiterLengthToStrokeWidth)
{
    // A miter of ratio r reaches r/2 stroke widths above the corner point; a bevel only
    // sin(half angle)/2, under 0.17 here.
    EXPECT_GT(qAlpha(at(corner(3), 10.5, 6 - 0.9)), 200) << "within the limit: mitered";
    // The miter reaches 1.95 above the corner, so at 1.2 it is still about 0.4 units, or four
    // pixels, wide.
    EXPECT_GT(qAlpha(at(corner(3.9), 10.5, 6 - 1.2)), 100) << "just within the limit: mitered";
    // A miter cut off at the limit would still have ink 0.6 above the corner, whereas the bevel
    // ends at about 0.12.
    EXPECT_EQ(qAlpha(at(corner(4.2), 10.5, 6 - 0.6)), 0) << "just past the limit: bevelled, not cut off";
    EXPECT_EQ(qAlpha(at(corner(6), 10.5, 6 - 0.6)), 0) << "past the limit: bevelled";
}

// The disc and the triangle overlap and are both translucent, so a changed order or a layer
// blended twice would alter pixels. The whole images are compared, not samples.
TEST(FlagRendererTest, AGroupDrawsExactlyAsItsLayersWithoutIt)
{
    const FlagLayer a = solidLayer("M0 0 h21 v15 h-21 Z", 0xFF123456);
    const FlagLayer b = solidLayer("M5 5 a3 3 0 1 1 6 0 a3 3 0 1 1 -6 0", 0x80FFFFFF);
    const FlagLayer c = solidLayer("M0 0 L21 15 L0 15 Z", 0xC0008000);
    FlagImageBuilder grouped(QStringLiteral("Test"), 21, 15, 21, 15);
    grouped.addPath(a).beginGroup().addPath(b).addPath(c).endGroup();
    EXPECT_EQ(renderFlagImage(grouped.build(), Pixels), renderFlagImage(imageOf({a, b, c}), Pixels));
}

} // namespace
