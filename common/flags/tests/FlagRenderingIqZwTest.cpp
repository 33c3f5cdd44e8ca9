// The flags IQ to ZW drawn at 10 px per unit: the colours of characteristic points.
#include "common/flags/CountryFlagVector.h"
#include "common/flags/image/FlagRenderer.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace tanvex::common::flags;

namespace {

// A 21 by 15 flag becomes 210 by 150 pixels, and a pixel's centre lies 0.05 units past its edge.
// The expected colours are worked out for those centres, so a point at y 7.5 uses 7.55. Another
// scale would move the centres and need new numbers in the table.
constexpr int PixelsPerUnit = 10;

// Renders a flag on first use and returns the stored image afterwards, since many cases probe the
// same flag. The scale is part of the key, so pictures of different sizes do not replace each
// other.
const QImage& rendered(const char* code, int pixelsPerUnit = PixelsPerUnit)
{
    // References to the elements of a std::map stay valid when others are inserted, so a returned
    // image can be kept while more flags are rendered.
    static std::map<std::pair<std::string, int>, QImage> cache;
    // For a new key this inserts a null image, which the next check takes as not rendered yet.
    auto& image = cache[{code, pixelsPerUnit}];
    if (image.isNull()) {
        const FlagImage* flag = countryFlagVector(QString::fromLatin1(code));
        EXPECT_NE(flag, nullptr) << code;
        // The size keeps the 21:15 ratio, so a unit is equally long in both directions. ARGB32
        // holds colours without alpha multiplied in, the form in which the expected values are
        // written.
        image = renderFlagImage(*flag, QSize(21 * pixelsPerUnit, 15 * pixelsPerUnit))
                    .convertToFormat(QImage::Format_ARGB32);
    }
    return image;
}

// The pixel that holds the viewport point (x, y).
QRgb at(const QImage& image, double x, double y, int pixelsPerUnit = PixelsPerUnit)
{
    // Rounds down, so (14.5, 8.5) reads column 145, row 85. With a flag 21 units wide, x must stay
    // below 21, and y below 15, because column 210 and row 150 are already outside the image.
    return image.pixel(static_cast<int>(std::floor(x * pixelsPerUnit)),
                       static_cast<int>(std::floor(y * pixelsPerUnit)));
}

// The largest difference in any one channel, not a sum: #FFD80915 and #FFDA0A15 are 2 apart. Alpha
// counts as well, so opaque black is 255 away from a transparent pixel.
int distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

// The colour of a two-stop gradient at fraction t.
QRgb mix(QRgb a, QRgb b, double t)
{
    // Rounds to the nearest value. Halfway from 0xFF to 0xF0 is 247.5, which becomes 248.
    const auto lerp = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return qRgba(lerp(qRed(a), qRed(b)), lerp(qGreen(a), qGreen(b)), lerp(qBlue(a), qBlue(b)),
                 lerp(qAlpha(a), qAlpha(b)));
}

// A vertical gradient from `a` at y `top` to `b` at y `bottom`, at y.
QRgb down(QRgb a, QRgb b, double top, double bottom, double y)
{
    // The clamp holds the end colours above and below the gradient. `top` and `bottom` must
    // differ, as their difference is the divisor.
    return mix(a, b, std::clamp((y - top) / (bottom - top), 0.0, 1.0));
}

// `colour` at `alpha` over `below`.
QRgb over(QRgb colour, double alpha, QRgb below)
{
    // The colour's own alpha byte is overwritten, so `alpha` alone sets the weight. For the KR
    // bar, 0x26 (38) at 0.75 over a white of 250 gives 91. Over an opaque `below` the result is
    // opaque.
    return mix(below, colour | 0xFF000000u, alpha);
}

// The base layer's white and a white band's, at y over its height.
QRgb white(double top, double bottom, double y)
{
    // The range matters, because a band has its own gradient. At y 9.95 the base layer, from 0 to
    // 15, is at 245 while a band from 5 to 10 is at 240, a gap that a tolerance of 2 tells apart.
    return down(0xFFFFFFFF, 0xFFF0F0F0, top, bottom, y);
}

// All four channels are zero, so with tolerance 0 a pixel must be entirely empty to match.
constexpr QRgb Transparent = 0;

// One point of one flag. The position is in viewport units, not pixels, and is turned into a pixel
// by at().
struct PixelCase {
    const char* code;
    double x;
    double y;
    // The colour at the centre of the pixel that holds the point, not at the point itself.
    QRgb expected;
    // The greatest difference allowed in any single channel, inclusive.
    int tolerance;
    // Only shown with the case when it is printed; it has no effect on the result.
    const char* why;
};
void PrintTo(const PixelCase& c, std::ostream* os)
{
    *os << c.code << " at (" << c.x << ", " << c.y << "): " << c.why;
}

// Where an edge matters, points on both sides of it are probed: for IT, x 13.9 must still be white
// and x 14.1 red, which pins the edge near 14. When adding a gradient colour, give down() or
// white() the y of the pixel's centre: 7.55 for y 7.5, but 4.75 for y 4.75, which already is the
// centre.
const PixelCase Pixels[] = {
    {"IQ", 14.5, 8.5, 0xFF0F7A40, 0, "a green glyph on the white band"},
    {"IR", 1.5, 4.5, over(0xFFFFFFFF, 0.5, down(0xFF38BB56, 0xFF2B9F45, 0, 5, 4.55)), 3, "a square half over green"},
    {"IR", 1.5, 10.5, over(0xFFFFFFFF, 0.5, down(0xFFDE1B27, 0xFFD80915, 10, 15, 10.55)), 3, "a square half over red"},
    {"IR", 10.5, 6.64, 0xFFD80915, 2, "the ring's red stroke across its chord"},
    {"IR", 9.25, 7.5, 0xFFD80915, 2, "the ring's stroke on its left"},
    {"IR", 9.85, 7.5, white(5, 10, 7.55), 2, "inside the ring, beside the bar: the white band"},
    {"IT", 13.9, 7.5, white(0, 15, 7.55), 2, "white up to x 14"},
    {"IT", 14.1, 7.5, down(0xFFE43D4C, 0xFFCC2E3C, 0, 15, 7.55), 2, "red only from x 14"},
    {"JP", 10.5, 3.15, down(0xFFD81441, 0xFFBB0831, 3, 12, 3.15), 3, "the open disc fills up to its top"},
    {"KG", 10.5, 4.75, down(0xFFF22A46, 0xFFE71834, 0, 15, 4.75), 2, "the red ring between the disc and the rays"},
    {"KZ", 13.75, 7.5, down(0xFF30C6E0, 0xFF1CB0C9, 0, 15, 7.55), 2, "the 0.5 ring of sky blue round the sun"},
    {"KZ", 12.5, 7.5, down(0xFFFFCD4B, 0xFFFEC531, 4.5, 10.5, 7.55), 2, "the sun's disc"},
    {"KZ", 14.5, 7.5, down(0xFFFFCD4B, 0xFFFEC531, 2.1379, 12.8621, 7.55), 2, "its ray pointing right"},
    {"KR", 15.26, 4.75, over(0xFF262626 + 0x000000, 0.75, white(0, 15, 4.75)), 12, "a bar at 75 % over the white"},
    {"LS", 10.15, 6.55, white(5, 10, 6.55), 2, "the ring's hole stays open"},
    {"LS", 10.5, 5.75, 0xFF242424, 1, "the ring above it"},
    {"LR", 5, 4.7, white(2, 7.4271, 4.75), 3, "no black inside the star"},
    {"MA", 10.5, 7.2, down(0xFFE33B44, 0xFFC02A32, 0, 15, 7.25), 2, "the inner star shows the red field"},
    {"MA", 10.5, 5.0, 0xFF0A6135, 0, "between the stars: green"},
    {"MP", 7.5, 9.5, down(0xFF1E8BD6, 0xFF1074BA, 0, 15, 9.55), 2, "blue inside the ring"},
    {"MS", 13.1, 10.9, 0xFFA63D09, 2, "the brown ground beside the shield's point"},
    {"MS", 17.9, 10.9, 0xFFA63D09, 2, "and on its other side"},
    {"MT", 1.85, 3.55, over(0xFF7B716A, 0.66, white(0, 15, 3.55)), 3, "the edging's stroke outside the cross"},
    {"MT", 2.2, 3.5, 0xFFCCCCCD, 0, "the cross, left of the disc"},
    {"NC", 10.5, 8.5, down(0xFF262626, 0xFF0D0D0D, 4.6359, 10.5, 8.55), 2, "the lower ball of the spire"},
    {"NC", 10.5, 4.5, down(0xFFFAE749, 0xFFFBE533, 4, 11, 4.55), 2, "the disc above the plume"},
    {"NC", 10.5, 3.8, down(0xFF094CC7, 0xFF003CAB, 0, 5, 3.85), 2, "the blue band above the disc"},
    {"NE", 10.5, 5.2, white(5, 10, 5.25), 2, "the white band above the disc"},
    {"NF", 6.5, 7.5, white(0, 15, 7.55), 2, "the white band over the left green"},
    {"NF", 5.5, 7.5, down(0xFF219646, 0xFF197837, 0, 15, 7.55), 2, "the left green"},
    {"NF", 10.5, 12, down(0xFF259D4B, 0xFF197837, 2, 13, 12.05), 2, "the pine's trunk"},
    {"NF", 9.5, 12, white(0, 15, 12.05), 2, "beside the trunk"},
    {"NF", 11.3, 4.5, white(0, 15, 4.55), 2, "inside the upper right notch"},
    {"NG", 14.5, 7.5, down(0xFF189B62, 0xFF118653, 0, 15, 7.55), 2, "green from x 14"},
    {"NI", 12.25, 7.5, 0xFFDBCD92, 1, "between the ring's circles"},
    {"NI", 10.5, 6.2, white(5, 10, 6.25), 2, "inside the ring, above the triangle"},
    {"NI", 10.5, 8, 0xFF9CDDEE, 1, "the triangle"},
    {"NL", 10.5, 4.9, down(0xFFCA2B39, 0xFFAC1F2C, 0, 5, 4.95), 2, "red"},
    {"NL", 10.5, 5.1, white(5, 10, 5.15), 2, "white"},
    {"NL", 10.5, 9.9, white(5, 10, 9.95), 2, "the white band's own shade near its foot"},
    {"NL", 10.5, 10.1, down(0xFF2C56A2, 0xFF244889, 10, 15, 10.15), 2, "blue"},
    {"NO", 7.5, 7.5, down(0xFF0A3A85, 0xFF032A67, 0, 15, 7.55), 2, "blue where the bars cross"},
    {"NO", 6.5, 3, white(0, 15, 3.05), 2, "white beside the blue"},
    {"NO", 5.5, 3, down(0xFFF14247, 0xFFED2F35, 0, 15, 3.05), 2, "red"},
    {"NO", 3, 6.5, white(0, 15, 6.55), 2, "white above the blue bar"},
    {"NO", 15, 12, down(0xFFF14247, 0xFFED2F35, 0, 15, 12.05), 2, "red in the fly"},
    {"NP", 17, 7.5, Transparent, 0, "nothing right of the pennant"},
    {"NP", 10, 3, Transparent, 0, "nothing above its upper edge"},
    {"NP", 10, 9, Transparent, 0, "nothing in the notch"},
    {"NP", 4, 11, 0xFFFFFFFF, 16, "the sun"},
    {"NP", 4, 6.5, 0xFFFFFFFF, 16, "the moon"},
    {"NP", 10, 6, down(0xFFEE1B44, 0xFFDD153C, 0, 15, 6.05), 2, "the pennant's crimson"},
    {"NP", 4, 14.85, down(0xFFEE1B44, 0xFFDD153C, 0, 15, 14.85), 2, "still crimson at its foot"},
    {"NR", 5.5, 11, 0xFFFFFFFF, 16, "the star's centre"},
    {"NR", 3.3, 11, 0xFFFFFFFF, 16, "its left tip"},
    {"NR", 5.5, 9.5, down(0xFF0744A7, 0xFF00307D, 0, 15, 9.55), 2, "blue between its upper tips"},
    {"NR", 10.5, 7, down(0xFFFCC747, 0xFFFEC539, 6, 8, 7.05), 2, "the yellow stripe"},
    {"NU", 4.5, 3.5, down(0xFFFDD650, 0xFFFCD036, 1, 6, 3.55), 2, "yellow: the centre disc"},
    {"NU", 5.2, 3.5, down(0xFF053C8A, 0xFF002B67, 2.5, 4.5, 3.55), 2, "blue: the disc round it"},
    {"NU", 7.5, 3.5, down(0xFFDB1E36, 0xFFD51931, 0, 7, 3.55), 2, "red: the cross's arm"},
    {"NU", 9.25, 3.5, white(0, 7.5, 3.55), 2, "white: the cross runs past the blue"},
    {"NU", 12, 3.5, down(0xFFFCD54E, 0xFFFCD036, 0, 15, 3.55), 2, "the yellow field"},
    {"PN", 15.5, 13.75, down(0xFFF7E14A, 0xFFF7DE38, 6, 14, 13.75), 2, "yellow below the shield's point"},
    {"PN", 15.5, 13.25, down(0xFF4B8C36, 0xFF397127, 7.118, 13.5, 13.25), 2, "green over it"},
    {"PW", 9.5, 3.1, down(0xFFFFE044, 0xFFFFDD32, 3, 12, 3.15), 3, "the disc's first arc passes over the top"},
    {"PW", 9.5, 2.9, down(0xFF65C6EE, 0xFF4FAED5, 0, 15, 2.95), 2, "above it"},
    {"PY", 10.5, 6.2, white(5, 10, 6.25), 2, "white between the ring and the disc"},
    {"PY", 10.5, 5.7, 0xFF398153, 1, "the ring"},
    {"RS", 6.5, 8.9, 0xFFFFFFFF, 1, "the oval's lowest part"},
    {"RS", 6.5, 9.15, white(5, 11, 9.15), 2, "the shield below it"},
    {"RS", 6.5, 8, 0xFFFFFFFF, 1, "the oval over the crossing of the bars"},
    {"SH", 12.3, 10.5, down(0xFFEE7B2D, 0xFFCC621A, 8.5, 12.5, 10.55), 2, "orange beyond the shield"},
    {"SZ", 6.1, 5.1, 0xFF262626, 12, "a black corner on the red"},
    {"TN", 12.0638, 7.6242, down(0xFFE92434, 0xFFE11324, 0, 15, 7.65), 2, "the red field through the star"},
    {"TW", 10.5, 14.5, 0xFFFF0000, 1, "the field's end colour before its foot"},
    {"US-CA", 11.5, 7, 0xFF391800, 1, "the shadow between the legs"},
    {"US-CA", 11.05, 8.18, 0xFF391800, 1, "the dot on the ground"},
    {"US-CA", 3.5, 3.5, down(0xFFE7413D, 0xFFDB3531, 1.4999, 5.118, 3.55), 2, "the star"},
    {"VU", 0.1, 7, white(0, 15, 7.05), 3, "the base layer at the hoist"},
    {"VU", 2.7, 7.5, down(0xFF262626, 0xFF0D0D0D, 0, 15, 7.55), 2, "the hole of the tusk"},
    {"YT", 12.9, 4.1, down(0xFF1B2CA9, 0xFF132294, 4, 7, 4.15), 2, "the shield's square corner"},
    {"YT", 10.5, 11.1, white(0, 15, 11.15), 2, "no pointed foot below it"},
    {"YT", 8.05, 10.95, down(0xFFE6402C, 0xFFD1321F, 7, 11, 10.95), 2, "its square lower corner"},
    {"ZM", 10.5, 14.95, 0xFF2A8815, 1, "the field's first colour at the bottom"},
    {"ZM", 10.5, 0.05, 0xFF35A51D, 1, "its second at the top"},
};

// Kept apart from FlagRenderingIqZwTest because GoogleTest does not let one suite mix plain TESTs
// with tests on another fixture class.
class FlagIqZwPixelTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(FlagIqZwPixelTest, HasItsColour)
{
    const PixelCase& c = GetParam();
    // Both calls rely on the default scale. Giving another one to only one of them would read the
    // wrong pixel.
    const QRgb actual = at(rendered(c.code), c.x, c.y);
    // Printed in hex so that the colours can be compared with the table directly.
    EXPECT_LE(distance(actual, c.expected), c.tolerance)
        << std::hex << "got #" << actual << ", expected #" << c.expected;
}

// Without a name generator the tests are numbered by row, so a row added in the middle renumbers
// those after it. The code could not serve as a name, since it repeats and may contain a hyphen.
INSTANTIATE_TEST_SUITE_P(Flags, FlagIqZwPixelTest, ::testing::ValuesIn(Pixels));

// Paints each flag into the middle of a larger transparent canvas and requires the margin to stay
// empty, which shows that painting is clipped to the target rectangle.
TEST(FlagRenderingIqZwTest, NothingIsDrawnOutsideTheFlagOfLayersThatReachBeyondIt)
{
    for (const char* code : {"ZA", "ZW", "JE", "JM", "KN", "MK", "NA", "PM", "TT", "TZ", "VU", "TV", "VG", "SB", "MS"}) {
        // The flag's 210 by 150 pixels plus a margin of 20 on each side. At 10 pixels per unit, a
        // shape starting at x -1 would reach column 10 if it were not clipped, well within the
        // margin.
        QImage canvas(QSize(250, 190), QImage::Format_ARGB32);
        // A QImage created from a size has undefined contents, so the margin would mean nothing
        // without this.
        canvas.fill(Qt::transparent);
        {
            // The inner block destroys the painter, and so finishes painting, before the canvas is
            // read.
            QPainter painter(&canvas);
            paintFlagImage(painter, *countryFlagVector(QString::fromLatin1(code)), QRectF(20, 20, 210, 150));
        }
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                // The flag covers columns 20 to 229 and rows 20 to 169; everything else is margin.
                if (x < 20 || x >= 230 || y < 20 || y >= 170) {
                    // ASSERT ends the whole test at the first stray pixel, where EXPECT could
                    // report up to 16000 for one flag. The remaining codes and the two checks
                    // after the loop are then not run.
                    ASSERT_EQ(qAlpha(canvas.pixel(x, y)), 0) << code << " at " << x << "," << y;
                }
            }
        }
    }
    // South Africa's black triangle and Zimbabwe's black edge start at x -1: they show from x 0.
    EXPECT_LE(distance(at(rendered("ZA"), 0.05, 7.5), down(0xFF262626, 0xFF0D0D0D, 2.25, 12.75, 7.55)), 2);
    // x 0.05 falls in column 0, the first one inside the flag, so the clipping must not cut into
    // the flag itself. Row 5 has its centre at y 0.55.
    EXPECT_LE(distance(at(rendered("ZW"), 0.05, 0.5), down(0xFF262626, 0xFF0D0D0D, 0, 15, 0.55)), 2);
}

// The comparison is exact, without a tolerance, so even a slight change to the shared layers in
// just one of these flags fails.
TEST(FlagRenderingIqZwTest, TheCantonsDrawTheSamePixels)
{
    // Drawn alone, the Union Jack layers of the four flags that share them give the same picture.
    const auto cantonOnly = [](const char* code, int first) {
        // A local copy, which stays alive while the entries of `layers` are used below.
        FlagImage image = *countryFlagVector(QString::fromLatin1(code));
        const auto layers = image.layers();
        // Takes over the flag's size and viewport but starts with no content, so the chosen layers
        // keep their place and scale.
        FlagImage canton{image.name, image.defaultSize, image.viewport, false, {}};
        for (int i = 0; i < 4; ++i) {
            // `first` counts from 1: 3 takes the layers at indexes 2 to 5. The flag must have at
            // least first + 3 layers, as the index is not checked here.
            canton.content.emplace_back(*layers[static_cast<size_t>(first - 1 + i)]);
        }
        // Rendered directly and not through rendered(), whose cache is keyed by code and holds
        // whole flags. No format conversion is needed, as both sides of the comparison come from
        // this same call.
        return renderFlagImage(canton, QSize(210, 150));
    };
    // The reference for the other three. The number passed differs between flags with how many
    // layers lie below the shared ones: two here, five for PN. Adding or removing a layer below
    // them means changing that flag's number.
    const QImage ms = cantonOnly("MS", 3);
    EXPECT_EQ(cantonOnly("NU", 4), ms);
    EXPECT_EQ(cantonOnly("NZ", 3), ms);
    EXPECT_EQ(cantonOnly("PN", 6), ms);
}

} // namespace
