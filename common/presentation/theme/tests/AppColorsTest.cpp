/*
 * Checks the default palette, the parsers and writers for colours and brushes, and the way these
 * reach QML. The parser tests for hex numbers and brushes are tables: a row holds a text and the
 * expected value, with an empty optional for a text that must be rejected, and one test body runs
 * over the rows. The last test loads a small QML scene and reads the results back as properties of
 * its root object.
 */
#include "common/presentation/testing/QmlTestScene.h"
#include "common/presentation/theme/AppColors.h"
#include "tests/support/CaseText.h"

#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// No C++ code here refers to the plugin, so without this import a static build could leave it out,
// and the scene below could not import Tanvex.Presentation.Theme.
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)

using namespace tanvex::common::presentation;

namespace {

TEST(AppColorsTest, DefaultsAndDerivedColours)
{
    const auto& d = AppColors::Default;
    EXPECT_EQ(d.grey1.argb, 0xFF1D1F28u);
    EXPECT_EQ(d.accent1.argb, 0xFFFA3B1Eu);
    EXPECT_EQ(d.bannerExpiredTint.argb, 0xFFA93206u);
    EXPECT_EQ(d.green1.argb, 0xFF02C379u);
    // Alpha 0xA6 is 166 of 255, about 0.65.
    EXPECT_EQ(d.text1SemiTransparent().argb, 0xA6FFFFFFu);
    EXPECT_EQ(d.gradient1(), horizontalGradient({d.accent1, d.accent1Variant}));
    EXPECT_EQ(d.gradient1Brush(), d.gradient1());
    EXPECT_EQ(d.gradient2Brush(), horizontalGradient({Color::fromArgb(0xFFFCEE21), Color::fromArgb(0xFFFF5101)}));
    EXPECT_EQ(AppColors::greenGradient1(),
              horizontalGradient({Color::fromArgb(0xFF1CECBF), Color::fromArgb(0xFF02C39A)}));
}

TEST(AppColorsTest, ValueSemanticsAndTextForm)
{
    AppColors a = AppColors::Default;
    AppColors b = AppColors::Default;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.bg1 = Color::fromArgb(0xFF000000); // a copy with one colour changed
    EXPECT_NE(a, b);
    // Unequal values may share a hash in general, so this holds for the chosen pair and is no rule
    // for other palettes.
    EXPECT_NE(qHash(a), qHash(b));
    const QString text = toString(AppColors::Default);
    // The red of 0xFF1D1F28 is 0x1D, and 29 / 255 prints as 0.11372549. Alpha comes last in the
    // text although it is the top byte of the number.
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("AppColors(grey1=Color(0.11372549, 0.12156863, 0.15686275, 1.0, sRGB IEC61966-2.1), grey2=")))
        << text.toStdString();
    // Matching the end also fixes green1 as the last field printed.
    EXPECT_TRUE(
        text.endsWith(QStringLiteral(", green1=Color(0.007843138, 0.7647059, 0.4745098, 1.0, sRGB IEC61966-2.1))")))
        << text.toStdString();
}

struct HexCase {
    const char* name;
    const char* text;
    std::optional<quint32> argb; // none: a number-format failure
};

// GoogleTest finds this overload through the namespace of its argument, so it must stay beside
// HexCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const HexCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.text, os);
}

class ColorHexTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(ColorHexTest, ReadsTheLow32BitsOfOneHexNumber)
{
    const auto& c = GetParam();
    auto color = ColorHex(QString::fromLatin1(c.text));
    if (!c.argb) {
        ASSERT_FALSE(color);
        EXPECT_EQ(color.error().kind, tanvex::common::ErrorKind::InvalidArgument);
        // A rejected text has no colour to read, so the checks below must not run.
        return;
    }
    // An ASSERT, because the next check dereferences the result.
    ASSERT_TRUE(color) << color.error().message.toStdString();
    EXPECT_EQ(color->argb, *c.argb);
}

// The first character is skipped whatever it is, and the rest must be plain hex digits, with no
// sign or 0x. Up to 16 significant digits are accepted and the low 32 bits kept: "#1FFFA3B1E" is
// 0x1FFFA3B1E and loses its leading 1. Leading zeros do not count towards the 16. Missing alpha is
// not filled in, so "#FF0000" is red with alpha 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, ColorHexTest,
    ::testing::Values(HexCase{"accent", "#FFFA3B1E", 0xFFFA3B1E},
                      HexCase{"sixDigitsAreTransparent", "#FF0000", 0x00FF0000},
                      HexCase{"nineDigitsKeepTheLow32Bits", "#1FFFA3B1E", 0xFFFA3B1E},
                      HexCase{"anyFirstCharacter", "xff00ff00", 0xFF00FF00}, HexCase{"oneDigit", "#7", 0x7},
                      HexCase{"leadingZerosBeyond16Digits", "#0000000000000000000080ff0000", 0x80FF0000},
                      HexCase{"seventeenSignificantDigits", "#1ffffffffffffffff", std::nullopt},
                      HexCase{"onlyTheMark", "#", std::nullopt}, HexCase{"empty", "", std::nullopt},
                      HexCase{"notHex", "#xyz", std::nullopt}, HexCase{"sign", "#-1", std::nullopt},
                      HexCase{"prefix", "#0xff", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The output has eight digits even when the number is small: 0x0000000A is padded to "#0000000a".
// Reading it back with ColorHex therefore restores alpha too.
TEST(HexTest, WritesLowerCaseAlphaFirstAndReadsBack)
{
    EXPECT_EQ(hex(AppColors::Default.accent1), QStringLiteral("#fffa3b1e"));
    EXPECT_EQ(hex(AppColors::Default.black), QStringLiteral("#ff000000"));
    EXPECT_EQ(hex(*ColorHex(QStringLiteral("#80FF0000"))), QStringLiteral("#80ff0000"));
    EXPECT_EQ(hex(Color::fromArgb(0x0000000A)), QStringLiteral("#0000000a"));
}

// Stricter than ColorHex about the first character, which must be '#' here, but lenient about
// white space around the text. An absent text and a null QString give the same empty result as a
// malformed one.
TEST(ParseColorValueTest, NeedsAMarkAndTrimsWhiteSpace)
{
    EXPECT_EQ(parseColorValue(QStringLiteral("  #ff00ff00\t")), Color::fromArgb(0xFF00FF00));
    EXPECT_EQ(parseColorValue(QStringLiteral("ff00ff00")), std::nullopt);
    EXPECT_EQ(parseColorValue(QStringLiteral("#")), std::nullopt);
    EXPECT_EQ(parseColorValue(QStringLiteral("#xyz")), std::nullopt);
    EXPECT_EQ(parseColorValue(std::nullopt), std::nullopt);
    EXPECT_EQ(parseColorValue(QString()), std::nullopt);
}

// An absent text means there is nothing to parse; an absent brush means that the text must be
// rejected.
struct BrushCase {
    const char* name;
    std::optional<QString> text;
    std::optional<Brush> brush;
};

void PrintTo(const BrushCase& c, std::ostream* os)
{
    // Dereferencing an empty optional is undefined, so the row without a text is printed in words.
    if (c.text)
        ::tanvex::test::printText(*c.text, os);
    else
        *os << "no text";
}

class ParseBrushTest : public ::testing::TestWithParam<BrushCase> {};

TEST_P(ParseBrushTest, ReadsGradientsAndSolidColours)
{
    EXPECT_EQ(parseBrushValue(GetParam().text), GetParam().brush);
}

const Color Red = Color::fromArgb(0xFFFF0000);
const Color Blue = Color::fromArgb(0xFF0000FF);

// Gradient colours are split at commas and trimmed, and empty parts are dropped:
// "#ffff0000,,#ff0000ff," has four parts, of which two count. At least two colours must remain,
// and a single bad one rejects the whole text instead of being left out. Without a gradient form
// the text can still be one solid colour, with blanks around it allowed.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseBrushTest,
    ::testing::Values(
        BrushCase{"horizontal", QStringLiteral("horizontal(#ffff0000, #ff0000ff)"), horizontalGradient({Red, Blue})},
        BrushCase{"noClosingParenthesis", QStringLiteral("horizontal(#ffff0000, #ff0000ff"), std::nullopt},
        BrushCase{"verticalDropsEmptyParts", QStringLiteral("vertical(#ffff0000,,#ff0000ff,)"),
                  verticalGradient({Red, Blue})},
        BrushCase{"oneColourIsNoGradient", QStringLiteral("horizontal(#ffff0000)"), std::nullopt},
        BrushCase{"oneBadColourSpoilsIt", QStringLiteral("horizontal(#ffff0000, red)"), std::nullopt},
        BrushCase{"prefixIsCaseSensitive", QStringLiteral("Horizontal(#ffff0000,#ff0000ff)"), std::nullopt},
        BrushCase{"solid", QStringLiteral("#ff123456"), SolidColor{Color::fromArgb(0xFF123456)}},
        BrushCase{"paddedSolid", QStringLiteral("  #ff123456 "), SolidColor{Color::fromArgb(0xFF123456)}},
        BrushCase{"threeStops", QStringLiteral("horizontal( #ffff0000 , #ff00ff00 ,#ff0000ff )"),
                  horizontalGradient({Red, Color::fromArgb(0xFF00FF00), Blue})},
        BrushCase{"missing", std::nullopt, std::nullopt}, BrushCase{"blanks", QStringLiteral("   "), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppColorsQmlTest, StaticColoursAndBrushesReachQml)
{
    tanvex::common::presentation::testing::QmlTestScene scene;
    // The root object is dereferenced below, so a failed load must end the test here.
    ASSERT_TRUE(scene.load(R"qml(
        import QtQuick
        import Tanvex.Presentation.Theme
        Item {
            property color bg: AppColors.bg1
            property color semi: AppColors.text1SemiTransparent
            property string hex: AppColors.hex(AppColors.accent1)
            property var brush: AppColors.parseBrush("vertical(#ffff0000,#ff0000ff)")
            property bool gradient: brush.gradient
            property bool vertical: brush.vertical
            property int stops: brush.colors.length
            property var none: AppColors.parseBrush("nope")
        }
    )qml"))
        << scene.errors().toStdString();
    auto* r = scene.root();
    EXPECT_EQ(r->property("bg").value<QColor>().rgba(), 0xFF1D1F28u);
    EXPECT_EQ(r->property("semi").value<QColor>().rgba(), 0xA6FFFFFFu);
    EXPECT_EQ(r->property("hex").toString(), QStringLiteral("#fffa3b1e"));
    EXPECT_TRUE(r->property("gradient").toBool());
    EXPECT_TRUE(r->property("vertical").toBool());
    EXPECT_EQ(r->property("stops").toInt(), 2);
    // A rejected text leaves the property undefined, which arrives as an invalid QVariant; a QML
    // null would arrive as a valid one.
    EXPECT_FALSE(r->property("none").isValid());
}

} // namespace
