// The flags drawn at 10 px per unit: the colours of characteristic points.
#include "common/flags/CountryFlagVector.h"
#include "common/flags/FlagVectors.h"
#include "common/flags/image/FlagRenderer.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace tanvex::common::flags;
using namespace Qt::StringLiterals;

namespace {

constexpr int PixelsPerUnit = 10;

const QImage& rendered(const char* code, int pixelsPerUnit = PixelsPerUnit)
{
    static std::map<std::pair<std::string, int>, QImage> cache;
    auto& image = cache[{code, pixelsPerUnit}];
    if (image.isNull()) {
        const FlagImage* flag = countryFlagVector(QString::fromLatin1(code));
        EXPECT_NE(flag, nullptr) << code;
        image = renderFlagImage(*flag, QSize(21 * pixelsPerUnit, 15 * pixelsPerUnit))
                    .convertToFormat(QImage::Format_ARGB32);
    }
    return image;
}

// The colour at the viewport point (x, y) of the flag drawn at `pixelsPerUnit`, from a small piece
// of it around that point (for details far below a pixel at the usual sizes).
QRgb zoomedAt(const char* code, double x, double y, double pixelsPerUnit)
{
    QImage piece(QSize(9, 9), QImage::Format_ARGB32);
    piece.fill(Qt::transparent);
    {
        QPainter painter(&piece);
        paintFlagImage(painter, *countryFlagVector(QString::fromLatin1(code)),
                       QRectF(4.5 - x * pixelsPerUnit, 4.5 - y * pixelsPerUnit, 21 * pixelsPerUnit,
                              15 * pixelsPerUnit));
    }
    return piece.pixel(4, 4);
}

// The pixel that holds the viewport point (x, y).
QRgb at(const QImage& image, double x, double y, int pixelsPerUnit = PixelsPerUnit)
{
    return image.pixel(static_cast<int>(std::floor(x * pixelsPerUnit)),
                       static_cast<int>(std::floor(y * pixelsPerUnit)));
}

int distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

// The colour of a two-stop gradient at fraction t.
QRgb mix(QRgb a, QRgb b, double t)
{
    const auto lerp = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return qRgba(lerp(qRed(a), qRed(b)), lerp(qGreen(a), qGreen(b)), lerp(qBlue(a), qBlue(b)),
                 lerp(qAlpha(a), qAlpha(b)));
}

// `colour` at `alpha` over `below`.
QRgb over(QRgb colour, double alpha, QRgb below)
{
    return mix(below, colour | 0xFF000000u, alpha);
}

struct PixelCase {
    const char* code;
    double x;
    double y;
    QRgb expected;
    int tolerance;
    const char* why;
};
void PrintTo(const PixelCase& c, std::ostream* os)
{
    *os << c.code << " at (" << c.x << ", " << c.y << "): " << c.why;
}

const QRgb White = 0xFFFFFFFF;
const PixelCase Pixels[] = {
    {"AR", 10.5, 7.5, 0xFFF4B32E, 0, "the open disc fills its centre"},
    {"AR", 9.15, 7.5, 0xFFF4B32E, 1, "and reaches its left edge"},
    {"AR", 10.5, 9.25, 0xFFDB7A2C, 1, "the ring 0.5 wide of the larger disc around it"},
    {"AR", 12.25, 7.5, 0xFFDB7A2C, 1, "the ring on the right"},
    {"BD", 9.5, 7.5, mix(0xFFF23C53, 0xFFF22E46, 0.5), 2, "the open disc fills its centre"},
    {"BD", 9.5, 11.85, mix(0xFFF23C53, 0xFFF22E46, 0.983), 2, "and its bottom"},
    {"BD", 5.15, 7.5, mix(0xFFF23C53, 0xFFF22E46, 0.5), 2, "and its left end"},
    {"CH", 10.5, 14.95, 0xFFFF0000, 1, "stop 0 of the upward gradient on the bottom edge"},
    {"CH", 3, 0.05, 0xFFFF3131, 1, "stop 1 on the top edge"},
    {"CH", 10.5, 7.5, mix(White, 0xFFF0F0F0, 0.5), 2, "the cross"},
    {"CK", 1.1, 0.05, mix(White, 0xFFF0F0F0, 0.9521 / 8.8042), 1, "the saltire's gradient begins above the image"},
    {"CL", 10, 7.5, mix(0xFFEA3B2E, 0xFFD52B1E, 0.5 / 8), 2, "the red band begins at y 7"},
    {"CL", 10, 6.9, mix(White, 0xFFF0F0F0, 6.9 / 7), 2, "white just above y 7"},
    {"BZ", 10.474, 10.5, 0xFF118014, 0, "the first and the last dash of the wreath overlap, filled"},
    {"CV", 8, 12.5, 0xFFF7D035, 0, "the first and the last dash of the ring overlap, filled"},
    {"CC", 4, 3.5, mix(0xFF229716, 0xFF1C7E12, 3.5 / 15), 2, "the field shows through the palm cut out of the disc"},
    {"CC", 2.6, 4, mix(0xFFFFE244, 0xFFFFDF32, 0.5), 2, "the disc beside the palm"},
    {"GB-WLS", 16.0865, 5.8026, mix(White, 0xFFF0F0F0, 5.8026 / 7), 2, "the white band through the hole in the tail"},
    {"GB-WLS", 16.0865, 6.15, mix(0xFFE91C44, 0xFFD20F35, (6.15 - 1.8867) / (12.0684 - 1.8867)), 2,
     "the tail around the hole"},
    {"HK", 13.25, 6.75, mix(0xFFF0371D, 0xFFDE290F, 0.45), 2, "the red field through the first petal's hole"},
    {"HK", 12.2442, 10.0152, mix(0xFFF0371D, 0xFFDE290F, 10.0152 / 15), 2, "and through the second's"},
    {"HK", 13, 6.2, mix(White, 0xFFF0F0F0, (6.2 - 3.0001) / (11.8156 - 3.0001)), 2, "the petal beside the hole"},
    {"IN", 10.5, 8.75, over(0xFF181A93, 0.15, mix(White, 0xFFF0F0F0, 0.75)), 2,
     "the disc at 15 % between hub and ring"},
    {"IN", 10.5, 9.25, 0xFF181A93, 1, "the ring, opaque"},
    {"IN", 10.5, 7.5, 0xFF181A93, 1, "the hub, opaque"},
    {"IN", 10.5, 9.75, mix(White, 0xFFF0F0F0, 0.95), 2, "the middle stripe outside the ring"},
    {"AF", 10.5, 6.5, over(White, 0.5, mix(0xFFDC0D18, 0xFFBE0711, 6.5 / 15)), 2,
     "the ellipse at half alpha over the red"},
    {"AG", 10.5, 7, mix(0xFF1984D8, 0xFF1175C4, 0.25), 2, "the blue band runs the whole width over the triangle"},
    {"AG", 10.5, 4, mix(0xFFFFCF3C, 0xFFFECB2F, 2.5 / 8.6575), 2, "the sun above the band"},
    {"BN", 0.05, 2, mix(White, 0xFFF0F0F0, 2.2784 / 12.7377), 2, "the white band at the hoist"},
    {"BN", 0.05, 5, mix(0xFF262626, 0xFF0D0D0D, 2.4593 / 12.7377), 2, "the black band below it"},
    {"BN", 0.05, 0.2, mix(0xFFF7E250, 0xFFF7DF38, 0.2 / 15), 2, "the yellow upper hoist corner"},
    {"GR", 5, 2, mix(White, 0xFFF0F0F0, 2 / 15.0), 2, "the field's white in the cross"},
    {"GR", 15, 13, mix(0xFF1C6DC1, 0xFF1660AD, 13 / 14.0), 2, "a blue stripe"},
    {"GR", 15, 14.5, mix(White, 0xFFF0F0F0, 14.5 / 15), 2, "the lowest white stripe, 1 high"},
    {"GB-NIR", 12.3, 4.5, 0xFFD34D43, 0, "the second red circle, outside the crown"},
    {"GB-NIR", 10.5, 3.6, 0xFF5169E2, 0, "the blue circle, inside the crown"},
    {"DO", 10.5, 6.2, mix(White, 0xFFF0F0F0, 6.2 / 15), 2, "above the chord of the faint disc: the cross"},
    {"DO", 10.5, 8.75, 0xFF0F6D1A, 0, "the doubled ring is filled"},
    {"DM", 10.5, 10, 0xFF0E673F, 0, "the overlapping pieces of the bottom dash"},
    {"ER", 10, 14.95, mix(0xFF579DED, 0xFF458BDB, 7.45 / 8), 2, "the blue band's gradient runs to y 15.5"},
    {"GU", 7.75, 7.5, mix(0xFFDE3149, 0xFFC2273D, 0.5), 2, "a sliver of the red oval beside the sky and the sea"},
    {"GU", 0.5, 7.5, mix(0xFFDE3149, 0xFFC2273D, 0.5), 2, "the red border"},
    {"GU", 1.1, 1.1, mix(0xFFDE3149, 0xFFC2273D, 1.1 / 15), 4, "red in the corner outside the arc"},
    {"HT", 9, 9.2, 0xFFC28321, 0, "the block inside its outline's stroke"},
    {"HT", 8.25, 9, 0xFF0D3488, 0, "the block's outline, a stroke along the inside of its edge"},
    {"IL", 10.5, 7.5, mix(White, 0xFFF0F0F0, 0.5), 2, "the stripe shows inside both transparent triangles"},
    {"IL", 10.5, 9.25, 0xFF093EC5, 1, "the triangle's outline"},
    {"GY", 20.95, 7.5, mix(White, 0xFFF0F0F0, 0.5), 2, "the arrowhead's flat white tip on the fly edge"},
    {"GL", 7, 6, mix(0xFFE82245, 0xFFCC1838, 2 / 11.0), 2, "the upper half of the disc, red over white"},
    {"GL", 7, 10, mix(White, 0xFFF0F0F0, 0.5), 2, "its lower half, white over red"},
    {"IO", 4.5, 3.5, 0xFFDB1E36, 4, "the canton's red cross: no wave inside the canton"},
    {"IO", 2.0037, 9.4977, White, 0, "a wave strip's upper corner"},
};

class FlagPixelTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(FlagPixelTest, HasItsColour)
{
    const PixelCase& c = GetParam();
    const QRgb actual = at(rendered(c.code), c.x, c.y);
    EXPECT_LE(distance(actual, c.expected), c.tolerance)
        << std::hex << "got #" << actual << ", expected #" << c.expected;
}

INSTANTIATE_TEST_SUITE_P(Flags, FlagPixelTest, ::testing::ValuesIn(Pixels));

TEST(FlagRenderingTest, ShapesReachingOutOfTheViewportAreCutAtItsEdges)
{
    // AI's white saltire and BI's arms run past the edges; nothing is drawn outside the target.
    for (const char* code : {"AI", "BI", "GB", "IO", "CD"}) {
        QImage canvas(QSize(250, 190), QImage::Format_ARGB32);
        canvas.fill(Qt::transparent);
        {
            QPainter painter(&canvas);
            paintFlagImage(painter, *countryFlagVector(QString::fromLatin1(code)), QRectF(20, 20, 210, 150));
        }
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const bool inside = x >= 20 && x < 230 && y >= 20 && y < 170;
                if (!inside) {
                    ASSERT_EQ(qAlpha(canvas.pixel(x, y)), 0) << code << " at " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(qAlpha(canvas.pixel(20, 20)), 255) << code;
    }
    // Inside the image AI's saltire runs to the corner.
    EXPECT_EQ(distance(at(rendered("AI"), 1.2, 0.1), mix(0xFFFFFFFF, 0xFFF0F0F0, 1.0021 / 8.8042)), 0);
}

TEST(FlagRenderingTest, HairlinesAndThinSlivers)
{
    // Burundi's red field stops 0.0027 short of the bottom edge, the United Kingdom's blue 0.0019
    // short of the right edge: the base layer shows there.
    EXPECT_LE(distance(zoomedAt("BI", 10.5, 14.9987, 2000), 0xFFF0F0F0), 1);
    EXPECT_LE(distance(zoomedAt("GB", 20.9995, 3.5, 4000), mix(0xFFFFFFFF, 0xFFF0F0F0, 3.5 / 15)), 1);
    // Between the chord of the Dominican Republic's faint disc (y 6.4393) and the dark disc (from
    // y 6.5): the faint disc at 20 % over the white cross; above the chord, the cross alone.
    const QRgb cross = mix(0xFFFFFFFF, 0xFFF0F0F0, 6.47 / 15);
    EXPECT_LE(distance(zoomedAt("DO", 10.5, 6.47, 400), over(0xFFC93127, 0.2, cross)), 2);
    EXPECT_LE(distance(zoomedAt("DO", 10.5, 6.42, 400), cross), 1);
}

TEST(FlagRenderingTest, ChinasStarsTakeATiltedGradient)
{
    // Near the top tip of star 2, before the gradient's start along its direction: exactly stop 0.
    const QImage& fine = rendered("CN", 100);
    EXPECT_EQ(at(fine, 8.2, 1.25, 100), 0xFFFFDC42u);
    // Two points of star 1 at one height lie at different places of the gradient, the right one
    // nearer stop 1; drawn, the right one is no further from stop 1 (the tilt of 6 degrees moves
    // the colour by less than a level over 0.4 units).
    const auto& gradient = std::get<LinearGradientBrush>(flagVectorCn().layers()[2]->fill);
    const auto along = [&](double x, double y) {
        const double dx = gradient.end.x - gradient.start.x;
        const double dy = gradient.end.y - gradient.start.y;
        return ((x - gradient.start.x) * dx + (y - gradient.start.y) * dy) / (dx * dx + dy * dy);
    };
    EXPECT_GT(along(10.2, 4), along(9.8, 4) + 0.004);
    EXPECT_LE(distance(at(fine, 10.2, 4, 100), 0xFFFDD217), distance(at(fine, 9.8, 4, 100), 0xFFFDD217));
}

TEST(FlagRenderingTest, TheDiagonalGradientOfSouthGeorgiasDisc)
{
    // Layer 19 runs along (2, 1) from (18, 7) to (20, 8): points of the disc on the lines at right
    // angles through its left, top and bottom points lie 20, 40 and 80 % of the way.
    const QRgb from = 0xFFE3DC3D;
    const QRgb to = 0xFFCFC82A;
    const QImage& gs = rendered("GS", 40);
    EXPECT_LE(distance(at(gs, 18.134, 7.732, 40), mix(from, to, 0.2)), 2);
    EXPECT_LE(distance(at(gs, 18.866, 7.268, 40), mix(from, to, 0.4)), 2);
    EXPECT_LE(distance(at(gs, 19.134, 8.732, 40), mix(from, to, 0.8)), 2);
}

TEST(FlagRenderingTest, StrokeOnlyLayersAreWhiteLinesHalfAUnitWide)
{
    // Fiji layer 8 and the Falklands layer 11: the border of the red saltire, a white line centred
    // on its path, with the red saltire on one side and the blue on the other.
    const QPointF onPath(7.362, 5.267);
    const QPointF inward(-0.651, 0.759);
    for (const char* code : {"FJ", "FK"}) {
        const QImage& image = rendered(code, 40);
        const auto sample = [&](double d) {
            const QPointF p = onPath + d * inward;
            return at(image, p.x(), p.y(), 40);
        };
        EXPECT_EQ(sample(0), 0xFFFFFFFFu) << code;
        EXPECT_EQ(sample(0.18), 0xFFFFFFFFu) << code;
        EXPECT_EQ(sample(-0.18), 0xFFFFFFFFu) << code;
        EXPECT_GT(qRed(sample(0.45)), 180) << code << ": the red saltire";
        EXPECT_LT(qGreen(sample(0.45)), 60) << code;
        EXPECT_GT(qBlue(sample(-0.4)), 100) << code << ": the blue";
        EXPECT_LT(qRed(sample(-0.4)), 30) << code;
    }
}

// A copy of the image with the transparent strokes dropped and the groups dissolved.
FlagImage plain(const FlagImage& image)
{
    FlagImage copy = image;
    copy.content.clear();
    for (const FlagLayer* layer : image.layers()) {
        FlagLayer l = *layer;
        if (std::get<SolidBrush>(l.stroke).color == 0) {
            l.strokeWidth = 0;
        }
        copy.content.emplace_back(std::move(l));
    }
    return copy;
}

TEST(FlagRenderingTest, TransparentStrokesAndGroupsChangeNoPixel)
{
    int grouped = 0;
    for (QLatin1StringView code : countryFlagCodes()) {
        const FlagImage* image = countryFlagVector(code);
        if (!image) {
            continue;
        }
        grouped +=
            std::ranges::any_of(image->content, [](const FlagNode& n) { return std::holds_alternative<FlagGroup>(n); });
        const QSize size(105, 75);
        EXPECT_EQ(renderFlagImage(*image, size), renderFlagImage(plain(*image), size)) << code.data();
    }
    EXPECT_GE(grouped, 12) << "the flags with groups are among them";
}

TEST(FlagRenderingTest, EveryFlagFillsItsWholeArea)
{
    int filled = 0;
    for (QLatin1StringView code : countryFlagCodes()) {
        if (code == "NP"_L1) {
            continue; // the pennant has no base layer: outside it the image stays transparent
        }
        const FlagImage* image = countryFlagVector(code);
        ASSERT_NE(image, nullptr) << code.data();
        const QImage picture = renderFlagImage(*image, QSize(84, 60));
        for (const QPoint& p : {QPoint(0, 0), QPoint(83, 0), QPoint(0, 59), QPoint(83, 59), QPoint(42, 30)}) {
            EXPECT_EQ(qAlpha(picture.pixel(p)), 255) << code.data() << " at " << p.x() << "," << p.y();
        }
        ++filled;
    }
    EXPECT_EQ(filled, 253) << "every known code but the pennant";
}

} // namespace
