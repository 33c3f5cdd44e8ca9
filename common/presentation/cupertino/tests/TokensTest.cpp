/*
 * Checks the default colours, text styles, shapes and easing curve of the Cupertino kit against
 * literal values. One parameterised test reads each listed colour from both the light and the dark
 * scheme, while a separate test indexes the flat token table directly, so a shift in the table's
 * layout shows up as well. Typography, shapes and the tween are checked by plain tests, which
 * build the default objects and compare a few of their numbers. The tests share no state and can
 * run in any order.
 */
#include "common/presentation/cupertino/ColorScheme.h"
#include "common/presentation/cupertino/CupertinoEasing.h"
#include "common/presentation/cupertino/Shapes.h"
#include "common/presentation/cupertino/Typography.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

using namespace tanvex::common::cupertino;

namespace {

// One colour under test: its name, a pointer to the member that holds it, and the expected values.
// The member pointer lets a single test body read any colour from either scheme. Values are
// 0xAARRGGBB, so 0x993C3C43 has alpha 0x99 over the colour 3C3C43.
struct SchemeCase {
    const char* field;
    QColor ColorScheme::* member;
    QRgb light;
    QRgb dark;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SchemeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SchemeCase& c, std::ostream* os)
{
    *os << c.field;
}

class ColorSchemeTest : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(ColorSchemeTest, LightAndDarkDefaults)
{
    const auto& c = GetParam();
    // rgba() keeps the alpha byte. rgb() would report full opacity and could not match translucent
    // values such as 0x4C3C3C43.
    EXPECT_EQ((lightColorScheme().*c.member).rgba(), c.light);
    EXPECT_EQ((darkColorScheme().*c.member).rgba(), c.dark);
}

// The last argument turns the field text into the test's name suffix, so each text must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Fields, ColorSchemeTest,
    ::testing::Values(
        SchemeCase{"accent", &ColorScheme::accent, 0xFF007AFF, 0xFF0A84FF},
        SchemeCase{"label", &ColorScheme::label, 0xFF000000, 0xFFFFFFFF},
        SchemeCase{"secondaryLabel", &ColorScheme::secondaryLabel, 0x993C3C43, 0x99EBEBF5},
        SchemeCase{"tertiaryLabel", &ColorScheme::tertiaryLabel, 0x4C3C3C43, 0x4CEBEBF5},
        SchemeCase{"quaternaryLabel", &ColorScheme::quaternaryLabel, 0x2D3C3C43, 0x28EBEBF5},
        SchemeCase{"systemFill", &ColorScheme::systemFill, 0x5B787880, 0x5B787880},
        SchemeCase{"secondarySystemFill", &ColorScheme::secondarySystemFill, 0x51787880, 0x51787880},
        SchemeCase{"tertiarySystemFill", &ColorScheme::tertiarySystemFill, 0x3D767680, 0x3D767680},
        SchemeCase{"quaternarySystemFill", &ColorScheme::quaternarySystemFill, 0x2D767680, 0x2D767680},
        SchemeCase{"placeholderText", &ColorScheme::placeholderText, 0x4C3C3C43, 0x4CEBEBF5},
        SchemeCase{"separator", &ColorScheme::separator, 0x493C3C43, 0x99545458},
        SchemeCase{"opaqueSeparator", &ColorScheme::opaqueSeparator, 0xFFC6C6C8, 0xFF38383A},
        SchemeCase{"link", &ColorScheme::link, 0xFF007AFF, 0xFF0984FF},
        SchemeCase{"systemGroupedBackground", &ColorScheme::systemGroupedBackground, 0xFFF2F2F7, 0xFF000000},
        SchemeCase{"secondarySystemGroupedBackground", &ColorScheme::secondarySystemGroupedBackground, 0xFFFFFFFF,
                   0xFF1C1C1E},
        SchemeCase{"tertiarySystemGroupedBackground", &ColorScheme::tertiarySystemGroupedBackground, 0xFFF2F2F7,
                   0xFF2C2C2E},
        SchemeCase{"systemBackground", &ColorScheme::systemBackground, 0xFFFFFFFF, 0xFF000000},
        SchemeCase{"secondarySystemBackground", &ColorScheme::secondarySystemBackground, 0xFFF2F2F7, 0xFF1C1C1E},
        SchemeCase{"tertiarySystemBackground", &ColorScheme::tertiarySystemBackground, 0xFFFFFFFF, 0xFF2C2C2E}),
    [](const auto& info) { return std::string(info.param.field); });

// The token table as its readers index it: the light colours in field order, then the dark ones.
TEST(ColorSchemeTokensTest, TheLightColoursComeFirstThenTheDarkOnesInFieldOrder)
{
    // An assertion that stops the test, because the lines below index up to 37. The size is 19
    // fields times two schemes.
    ASSERT_EQ(ColorSchemeTokens::Values.size(), 38u);
    EXPECT_EQ(ColorSchemeTokens::Values[0], 0xFF007AFFu); // light accent
    EXPECT_EQ(ColorSchemeTokens::Values[18], 0xFFFFFFFFu); // light tertiarySystemBackground
    EXPECT_EQ(ColorSchemeTokens::Values[19], 0xFF0A84FFu); // dark accent
    // A dark colour sits 19 places after its light one: link is field 12, and 19 + 12 = 31.
    EXPECT_EQ(ColorSchemeTokens::Values[31], 0xFF0984FFu); // dark link
    EXPECT_EQ(ColorSchemeTokens::Values[37], 0xFF2C2C2Eu); // dark tertiarySystemBackground
    EXPECT_FALSE(lightColorScheme().isDark);
    EXPECT_TRUE(darkColorScheme().isDark);
    // The default scheme is the light one, which the accent and background values below confirm.
    EXPECT_FALSE(defaultColorScheme().isDark);
    EXPECT_EQ(defaultColorScheme().accent, QColor::fromRgba(0xFF007AFF));
    EXPECT_EQ(defaultColorScheme().systemGroupedBackground, QColor::fromRgba(0xFFF2F2F7));
}

TEST(TypographyTest, DefaultStylesAndShapes)
{
    const Typography t;
    EXPECT_EQ(t.largeTitle.fontSize, 34);
    EXPECT_EQ(t.largeTitle.lineHeight, 41);
    EXPECT_EQ(t.caption2.fontSize, 11);
    EXPECT_EQ(t.caption2.lineHeight, 13);
    // headline and body differ only in weight
    EXPECT_EQ(t.headline.fontSize, t.body.fontSize);
    EXPECT_EQ(t.headline.lineHeight, t.body.lineHeight);
    EXPECT_EQ(t.headline.fontWeight, 600);
    EXPECT_EQ(t.body.fontWeight, 0);
    // A style built with no arguments counts as unspecified.
    EXPECT_TRUE(TextStyle{}.isUnspecified());
    const Shapes s;
    EXPECT_EQ(s, ShapeDefaults);
    EXPECT_EQ(s.extraSmall, 4);
    EXPECT_EQ(s.medium, 12);
    EXPECT_EQ(s.extraLarge, 24);
}

TEST(IosTweenTest, DurationDelayAndCurve)
{
    // Without an argument the tween lasts 400 ms; an argument replaces only the duration, and the
    // delay stays 0.
    EXPECT_EQ(iosTweenSpec().durationMs(), 400);
    EXPECT_EQ(iosTweenSpec(2000).durationMs(), 2000);
    EXPECT_EQ(iosTweenSpec(2000).delayMs(), 0);
    EXPECT_EQ(iosTweenSpec().easing(), IosStandardEasing);
    EXPECT_DOUBLE_EQ(IosStandardEasing.x1(), 0.2833);
    EXPECT_DOUBLE_EQ(IosStandardEasing.y2(), 0.99);
    // The curve rises fast: most of the way after a quarter of the time.
    EXPECT_GT(IosStandardEasing.transform(0.25), 0.7);
}

} // namespace
