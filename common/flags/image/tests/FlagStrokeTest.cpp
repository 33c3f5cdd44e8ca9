#include "common/flags/image/FlagImageBuilder.h"
#include "common/flags/image/FlagRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tanvex::common::flags;

namespace {

constexpr int PixelsPerUnit = 20;

QRgb at(const QImage& image, double x, double y)
{
    return image.convertToFormat(QImage::Format_ARGB32)
        .pixel(static_cast<int>(std::floor(x * PixelsPerUnit)), static_cast<int>(std::floor(y * PixelsPerUnit)));
}

QImage stroked(const char* path, float width)
{
    FlagLayer layer;
    layer.path = *parsePathData(path);
    layer.fill = SolidBrush{0};
    layer.stroke = SolidBrush{0xFF000000};
    layer.strokeWidth = width;
    FlagImageBuilder builder(QStringLiteral("Test"), 21, 15, 21, 15);
    builder.addPath(std::move(layer));
    return renderFlagImage(builder.build(), QSize(21 * PixelsPerUnit, 15 * PixelsPerUnit));
}

// A closed curve much smaller than the pen is stroked as SVG strokes it, every point within half
// the width of the path: a dot as wide as the pen, not a thin ring.
TEST(FlagStrokeTest, ATinyClosedCurveShowsAsADotAsWideAsThePen)
{
    const QImage image = stroked("M5 5.01 C4.9945 5.01 4.99 5.0055 4.99 5 C4.99 4.9945 4.9945 4.99 5 4.99 "
                                 "C5.0055 4.99 5.01 4.9945 5.01 5 C5.01 5.0055 5.0055 5.01 5 5.01 Z",
                                 0.5);
    for (const QPointF& inside : {QPointF(5, 5), QPointF(5.2, 5), QPointF(4.8, 5), QPointF(5, 5.2), QPointF(5, 4.8)}) {
        EXPECT_EQ(qAlpha(at(image, inside.x(), inside.y())), 255) << inside.x() << "," << inside.y();
    }
    for (const QPointF& outside : {QPointF(5.35, 5), QPointF(4.65, 5), QPointF(5, 5.35), QPointF(5, 4.65)}) {
        EXPECT_EQ(qAlpha(at(image, outside.x(), outside.y())), 0) << outside.x() << "," << outside.y();
    }
}

// A curve large against the pen keeps its stroke: a ring of the pen's width round a circle.
TEST(FlagStrokeTest, ALargeCurveIsStrokedAlongItsLine)
{
    const QImage image = stroked("M10.5 9.5 C9.3954 9.5 8.5 8.6046 8.5 7.5 C8.5 6.3954 9.3954 5.5 10.5 5.5 "
                                 "C11.6046 5.5 12.5 6.3954 12.5 7.5 C12.5 8.6046 11.6046 9.5 10.5 9.5 Z",
                                 0.5);
    for (const QPointF& on :
         {QPointF(10.5, 5.5), QPointF(12.5, 7.5), QPointF(10.5, 9.5), QPointF(8.5, 7.5), QPointF(11.9142, 6.0858)}) {
        EXPECT_EQ(qAlpha(at(image, on.x(), on.y())), 255) << on.x() << "," << on.y();
    }
    for (const QPointF& off : {QPointF(10.5, 7.5), QPointF(10.5, 5.1), QPointF(10.5, 6), QPointF(12.9, 7.5)}) {
        EXPECT_EQ(qAlpha(at(image, off.x(), off.y())), 0) << off.x() << "," << off.y();
    }
}

} // namespace
