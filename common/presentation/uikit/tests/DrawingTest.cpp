/*
 * Checks the numbers behind the transitions and then the pixels that the blur, the shadow and the
 * background drawing produce. The transition cases are tables run through parameterised tests. The
 * drawing tests render into an in-memory image and probe single pixels, with a tolerance where
 * blending or rounding may shift a value. Background tests share one helper that turns a scope
 * into a picture; their probe points are in pixels, while radii and border widths are in dp.
 */
#include "common/presentation/uikit/BackgroundPainter.h"
#include "common/presentation/uikit/GaussianBlur.h"
#include "common/presentation/uikit/ShadowPainter.h"
#include "common/presentation/uikit/Transitions.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using namespace tanvex::common::uikit;
using transitions::ContentKind;

namespace {

// --- content transitions -------------------------------------------------------------------

struct OffsetCase {
    const char* name;
    ContentKind kind;
    double fraction;
    QSize size; // content fills the container
    transitions::Offset enter;
    transitions::Offset exit;
};

void PrintTo(const OffsetCase& c, std::ostream* os)
{
    *os << "fraction " << c.fraction << " of " << c.size.width() << "x" << c.size.height();
}

class ContentOffsetTest : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(ContentOffsetTest, NewContentStartsAndOldContentEndsWhereTheSlideSays)
{
    const OffsetCase& c = GetParam();
    // One size stands for both container and content, so opposite directions cover the same
    // distance and can differ only in sign and in how a half is rounded.
    EXPECT_EQ(transitions::enterOffset(c.kind, c.fraction, c.size, c.size), c.enter);
    EXPECT_EQ(transitions::exitOffset(c.kind, c.fraction, c.size, c.size), c.exit);
}

INSTANTIATE_TEST_SUITE_P(
    Slides, ContentOffsetTest,
    ::testing::Values(
        // 803 / 4 truncates to 200, in both directions
        OffsetCase{"UpDownQuarter", ContentKind::UpDown, 0, {300, 803}, {0, -200}, {0, 200}},
        OffsetCase{"DownUpQuarter", ContentKind::DownUp, 0, {300, 803}, {0, 200}, {0, -200}},
        OffsetCase{"LeftRightFraction", ContentKind::LeftRight, 0.04, {300, 50}, {-12, 0}, {12, 0}},
        OffsetCase{"RightLeftFraction", ContentKind::RightLeft, 0.04, {300, 50}, {12, 0}, {-12, 0}},
        // half up: 2.5 -> 3 to the right, -2.5 -> -2 to the left
        OffsetCase{"LeftRightRoundsHalfUp", ContentKind::LeftRight, 0.1, {25, 10}, {-3, 0}, {3, 0}},
        OffsetCase{"RightLeftRoundsHalfUp", ContentKind::RightLeft, 0.1, {25, 10}, {2, 0}, {-2, 0}},
        OffsetCase{"CrossFadeStaysInPlace", ContentKind::CrossFade, 0, {300, 803}, {0, 0}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TimingCase {
    int durationMs;
    transitions::CrossFadeTiming timing;
};

void PrintTo(const TimingCase& c, std::ostream* os)
{
    *os << c.durationMs << " ms";
}

class CrossFadeTimingTest : public ::testing::TestWithParam<TimingCase> {};

TEST_P(CrossFadeTimingTest, FadeInHalfFadeOutAThirdAfterTheDelay)
{
    EXPECT_EQ(transitions::crossFadeTiming(GetParam().durationMs), GetParam().timing);
}

// 800 ms gives 400, 363.6 rounded to 364, and 266.7 cut to 266; 301 ms shows a delay that rounds
// up to 137 while the half and the third are cut to 150 and 100.
INSTANTIATE_TEST_SUITE_P(Durations, CrossFadeTimingTest,
                         ::testing::Values(TimingCase{300, {150, 136, 100}}, TimingCase{800, {400, 364, 266}},
                                           TimingCase{301, {150, 137, 100}}, TimingCase{0, {0, 0, 0}}),
                         [](const auto& info) { return "Ms" + std::to_string(info.param.durationMs); });

TEST(ContentOffsetTest, AHugeFractionSaturates)
{
    EXPECT_EQ(transitions::fractionOffset(1000, 1e12), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(transitions::fractionOffset(-1000, 1e12), std::numeric_limits<std::int32_t>::min());
}

// --- Gaussian blur --------------------------------------------------------------------------

TEST(GaussianBlurTest, KernelIsNormalisedAndSpansThreeSigmas)
{
    const auto k = gaussianKernel(8);
    // Three sigmas of 8 reach 24 samples to each side of the centre, which sits at index 24; index
    // 32 is thus one sigma out.
    EXPECT_EQ(k.size(), 2U * 24 + 1);
    EXPECT_NEAR(std::accumulate(k.begin(), k.end(), 0.0), 1.0, 1e-12);
    EXPECT_NEAR(k[24 + 8] / k[24], std::exp(-0.5), 1e-12); // one sigma out
    EXPECT_EQ(gaussianKernel(0), std::vector<double>{1.0});
}

TEST(GaussianBlurTest, AStraightEdgeTakesTheNormalProfile)
{
    // Opaque left half: after the blur the alpha across the edge follows 255 x Phi(-x / sigma).
    QImage image(200, 200, QImage::Format_ARGB32);
    // The transparent half gets the same red, green and blue as the opaque one, because the blur
    // is expected to spread alpha only; the check of the red value at the end relies on it.
    image.fill(QColor(10, 20, 30, 0));
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 100; ++x) {
            image.setPixel(x, y, qRgba(10, 20, 30, 255));
        }
    }
    const double sigma = 6;
    gaussianBlurAlpha(image, sigma);
    // This is the normal tail at x / sigma written with erfc: 127.5 on the edge itself, and
    // between 35 and 36 for column 106, whose centre lies 6.5 px or 1.08 sigmas outside.
    const auto expected = [&](double x) { return 255.0 * 0.5 * std::erfc(x / sigma / std::sqrt(2.0)); };
    for (int x : {80, 94, 99, 100, 106, 112, 130}) {
        const double centre = x + 0.5 - 100.0; // pixel centre relative to the edge
        // Row 100 is far more than three sigmas, 18 px, from the top and bottom, so the image
        // borders do not disturb the profile.
        EXPECT_NEAR(qAlpha(image.pixel(x, 100)), expected(centre), 2.0) << "x " << x;
    }
    EXPECT_EQ(qRed(image.pixel(150, 100)), 10); // colour kept where it fades out
}

TEST(ShadowPainterTest, TheCasterIsBlurredWithHalfTheBlurRadiusAsSigma)
{
    ShadowPainter shadow;
    shadow.setBlurRadius(16); // sigma 8, room 24
    EXPECT_EQ(shadow.extent(), 24);
    const QImage image = shadow.render({100, 60}, 1.0);
    // The room of 24 is added on both sides: 100 + 48 by 60 + 48. The caster's top edge therefore
    // lies at row 24.
    ASSERT_EQ(image.size(), QSize(148, 108));
    EXPECT_EQ(qAlpha(image.pixel(74, 54)), 255); // inside, far from the edges
    EXPECT_NEAR(qAlpha(image.pixel(74, 24)), 128, 12); // on the top edge: half
    EXPECT_LT(qAlpha(image.pixel(74, 1)), 2); // three sigmas out: gone
    EXPECT_EQ(QColor::fromRgba(image.pixel(74, 54)).rgb(), shadow.color().rgb());
    shadow.setOffset({0, 6});
    // The offset's 6 joins the room of 24, so that the moved shadow still fades out inside the
    // picture.
    EXPECT_EQ(shadow.extent(), 30);
    const QImage moved = shadow.render({100, 60}, 1.0);
    EXPECT_NEAR(qAlpha(moved.pixel(87, 36)), 128, 12); // top edge at 30 + 6
}

// --- backgrounds ----------------------------------------------------------------------------

QImage paint(const BackGroundScope& scope)
{
    QImage image(scope.size().toSize(), QImage::Format_ARGB32);
    // Starting from transparent pixels lets a test tell an untouched pixel by its alpha of 0.
    image.fill(Qt::transparent);
    QPainter p(&image);
    drawBackground(p, scope);
    return image;
}

const QColor Fill(0x20, 0x40, 0x60);
const QColor Line(0xf0, 0xe0, 0xd0);

TEST(BackgroundPainterTest, AFreshScopeDrawsNothingAndAFillCoversTheArea)
{
    BackGroundScope scope({2.0, 1.0}, {100, 40});
    // The border width starts at 1, yet without a colour no outline may appear. Image comparison
    // also covers the format, so the blank one is created in the same.
    EXPECT_EQ(paint(scope), [] {
        QImage blank(100, 40, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }());
    scope.setFillColor(Fill);
    const QImage image = paint(scope);
    for (QPoint p : {QPoint(0, 0), QPoint(99, 39), QPoint(50, 20)}) {
        EXPECT_EQ(image.pixelColor(p), Fill);
    }
}

TEST(BackgroundPainterTest, CircleRadiusGivesAPill)
{
    BackGroundScope scope({2.0, 1.0}, {100, 40});
    // Half the smaller side is 20 px, which at density 2 is 10 dp.
    EXPECT_EQ(scope.circleRadius, 10);
    scope.setFillColor(Fill);
    scope.fillAlpha = 0.5F;
    scope.cornerRadius = scope.circleRadius; // 20 px
    const QImage image = paint(scope);
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
    EXPECT_NEAR(image.pixelColor(3, 20).alpha(), 128, 1);
    EXPECT_NEAR(image.pixelColor(50, 0).alpha(), 128, 1);
}

// Pixels in line must have exactly the outline's colour, those in clear must stay untouched; no
// fill is set, so only the outline can mark a pixel.
struct BorderCase {
    const char* name;
    double cornerRadius;
    double borderWidth;
    std::vector<QPoint> line;
    std::vector<QPoint> clear;
};

void PrintTo(const BorderCase& c, std::ostream* os)
{
    *os << "corner " << c.cornerRadius << ", border " << c.borderWidth;
}

class BorderTest : public ::testing::TestWithParam<BorderCase> {};

TEST_P(BorderTest, TheOutlineLiesWhereItsCornersSay)
{
    const BorderCase& c = GetParam();
    BackGroundScope scope({2.0, 1.0}, {100, 60});
    scope.setBorderColor(Line);
    scope.cornerRadius = c.cornerRadius;
    scope.borderWidth = c.borderWidth;
    const QImage image = paint(scope);
    for (QPoint p : c.line) {
        EXPECT_EQ(image.pixelColor(p), Line) << p.x() << "," << p.y();
    }
    for (QPoint p : c.clear) {
        EXPECT_EQ(image.pixelColor(p).alpha(), 0) << p.x() << "," << p.y();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, BorderTest,
    ::testing::Values(
        // 4 px wide, inside the area: rows 0..3 on the straight part; 24 px corners leave (1, 1) clear
        BorderCase{"RoundedInside", 12, 2, {{50, 0}, {50, 3}, {0, 30}, {99, 30}}, {{50, 5}, {1, 1}, {50, 30}}},
        // centred on the edge: only its inner half, 2 px, shows
        BorderCase{"SquareCentredOnTheEdge", 0, 2, {{50, 0}, {50, 1}, {0, 0}}, {{50, 3}, {50, 30}}},
        BorderCase{"NoWidthNoLine", 12, 0, {}, {{50, 0}, {0, 30}}},
        BorderCase{"NegativeWidthNoLine", 0, -1, {}, {{50, 0}, {0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST(BrushContainerTest, AGradientWithoutAnEndSpansTheDrawnWidth)
{
    // Without an end the gradient takes the 300 px width, so column 150 is half way and gives 100;
    // with an end of 100, column 200 lies past it.
    BackGroundScope scope({1.0, 1.0}, {300, 10});
    scope.fillBrush = BrushContainer::horizontalGradient(0, std::nullopt, [] {
        return std::vector<QColor>{QColor(0, 0, 0), QColor(200, 0, 0)};
    });
    const QImage image = paint(scope);
    EXPECT_NEAR(image.pixelColor(0, 5).red(), 0, 2);
    EXPECT_NEAR(image.pixelColor(150, 5).red(), 100, 2);
    EXPECT_NEAR(image.pixelColor(299, 5).red(), 200, 2);
    scope.fillBrush = BrushContainer::horizontalGradient(0, 100.0, [] {
        return std::vector<QColor>{QColor(0, 0, 0), QColor(200, 0, 0)};
    });
    EXPECT_NEAR(paint(scope).pixelColor(200, 5).red(), 200, 2); // the end colour continues
}

TEST(BrushContainerTest, ASolidBrushTakesItsColourAtEachDrawing)
{
    QColor current(10, 10, 10);
    BackGroundScope scope({1.0, 1.0}, {20, 20});
    // The brush holds a function and not a colour, so changing the variable shows at the next
    // drawing without setting the brush again. The lambda captures by reference, so the variable
    // has to outlive the brush's use.
    scope.fillBrush = BrushContainer::solid([&current] { return current; });
    EXPECT_EQ(paint(scope).pixelColor(10, 10), current);
    current = QColor(90, 90, 90);
    EXPECT_EQ(paint(scope).pixelColor(10, 10), current);
}

TEST(BrushContainerTest, APathEffectDashesTheOutline)
{
    BackGroundScope scope({1.0, 1.0}, {100, 20});
    scope.setBorderColor(Line);
    scope.borderWidth = 2;
    // Dash lengths count in pen widths: 4 x 2 px. Column 4 falls in the first dash and column 12
    // in the gap from 8 to 16.
    scope.borderPathEffect = QList<qreal>{4, 4}; // 8 px on, 8 px off
    const QImage image = paint(scope);
    EXPECT_EQ(image.pixelColor(4, 0), Line);
    EXPECT_EQ(image.pixelColor(12, 0).alpha(), 0);
}

} // namespace
