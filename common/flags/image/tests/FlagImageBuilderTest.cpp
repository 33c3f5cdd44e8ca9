/*
 * Checks that a built FlagImage keeps the frame, nesting and order it was given, and that a plain
 * FlagLayer starts with the expected values.
 */
#include "common/flags/image/FlagImageBuilder.h"

#include <gtest/gtest.h>

using namespace tanvex::common::flags;

namespace {

// The path must be valid, as the parse result is used unchecked. Everything but path and fill
// keeps its default.
FlagLayer layerOf(const char* path, QRgb colour)
{
    FlagLayer layer;
    layer.path = *parsePathData(path);
    layer.fill = SolidBrush{colour};
    return layer;
}

TEST(FlagImageBuilderTest, KeepsTheFrameAndTheOrderOfLayersAndGroups)
{
    FlagImageBuilder builder(QStringLiteral("GbNir"), 21, 15, 21, 15);
    builder.addPath(layerOf("M0 0 h21 v15 h-21 Z", 0xFFFFFFFF));
    builder.beginGroup().addPath(layerOf("M1 1 h1 v1 Z", 0xFF000001)).endGroup();
    builder.beginGroup().addPath(layerOf("M2 2 h1 v1 Z", 0xFF000002)).addPath(layerOf("M3 3 h1 v1 Z", 0xFF000003));
    const FlagImage image = builder.build(); // closes the open group

    EXPECT_EQ(image.name, QStringLiteral("GbNir"));
    EXPECT_EQ(image.defaultSize, QSizeF(21, 15));
    EXPECT_EQ(image.viewport, QSizeF(21, 15));
    EXPECT_FALSE(image.autoMirror);
    // Stops the test here on a wrong size, because the lines below index the entries.
    ASSERT_EQ(image.content.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<FlagLayer>(image.content[0]));
    EXPECT_EQ(std::get<FlagGroup>(image.content[1]).layers.size(), 1u);
    EXPECT_EQ(std::get<FlagGroup>(image.content[2]).layers.size(), 2u);

    ASSERT_EQ(image.layerCount(), 4);
    const auto layers = image.layers();
    // Colours 1 to 3 were given in the order of adding, so they show that layers() flattens the
    // groups without reordering. Layer 0 is the white field.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(std::get<SolidBrush>(layers[static_cast<size_t>(i)]->fill).color, 0xFF000000u + static_cast<QRgb>(i));
    }
}

TEST(FlagImageBuilderTest, LayersHaveTheDefaultsOfAFlagLayer)
{
    const FlagLayer layer;
    EXPECT_EQ(layer.fillRule, FillRule::EvenOdd);
    EXPECT_EQ(layer.fillAlpha, 1.0f);
    // Fully transparent, so the default width of 1 leaves no visible stroke.
    EXPECT_EQ(std::get<SolidBrush>(layer.stroke).color, 0x00000000u);
    EXPECT_EQ(layer.strokeAlpha, 1.0f);
    EXPECT_EQ(layer.strokeWidth, 1.0f);
    EXPECT_EQ(layer.strokeCap, StrokeCap::Butt);
    EXPECT_EQ(layer.strokeJoin, StrokeJoin::Miter);
    EXPECT_EQ(layer.miterLimit, 4.0f);
}

} // namespace
