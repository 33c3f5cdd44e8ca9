/*
 * Renders the icons into images and judges them by their pixels: how much is covered, in which
 * colour, and whether tinting, mirroring and device scaling change only what they should.
 * coverage() counts pixels in one image and alphaDifference() compares two. The drawings are
 * fetched by iconDrawing() with an explicit platform, so no identity is set here. The last test
 * writes a sheet of all icons to a file.
 */
#include "common/flags/FlagVectors.h"
#include "common/flags/image/FlagRenderer.h"
#include "common/presentation/icons/AppVectorIcons.h"
#include "common/presentation/icons/UsedIcons.h"
#include "tests/support/TestOutput.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <gtest/gtest.h>

using namespace tanvex::common;
using namespace tanvex::common::icons;
using utils::Platform;

namespace {

struct Coverage {
    int opaque = 0; // pixels with alpha above half
    int transparent = 0;
    int offColour = 0; // opaque pixels whose colour is not the expected one
};

// Pixels with an alpha from 1 to 128 count as neither opaque nor transparent, so the two counts
// need not add up to the image's area. Without a colour, offColour stays 0.
Coverage coverage(const QImage& image, std::optional<QRgb> colour = std::nullopt)
{
    Coverage c;
    // Leaves the premultiplied form, in which the colour parts of a pixel depend on its alpha.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb px = argb.pixel(x, y);
            if (qAlpha(px) > 128) {
                ++c.opaque;
                // Only fully opaque pixels are compared, as the colour of a half-covered edge
                // pixel can be off by rounding. The mask removes alpha from the comparison.
                if (colour && qAlpha(px) == 255 && (px & 0xFFFFFF) != (*colour & 0xFFFFFF)) {
                    ++c.offColour;
                }
            } else if (qAlpha(px) == 0) {
                ++c.transparent;
            }
        }
    }
    return c;
}

// The largest difference of alpha between two pictures of one size.
int alphaDifference(const QImage& a, const QImage& b)
{
    // Both images must have the same size: the loops run over the first one and read the second at
    // the same place.
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            most = std::max(most, std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))));
        }
    }
    return most;
}

struct RenderCase {
    AppVectorIcons icon;
    Platform platform;
};
void PrintTo(const RenderCase& c, std::ostream* os)
{
    *os << key(c.icon).toStdString() << (c.platform == Platform::Android ? " on Android" : " on macOS");
}

// Every icon once for Android and once for macOS, which stands for the Apple drawings.
std::vector<RenderCase> renderCases()
{
    std::vector<RenderCase> cases;
    for (Platform platform : {Platform::Android, Platform::MacOS}) {
        for (AppVectorIcons icon : allAppVectorIcons()) {
            cases.push_back({icon, platform});
        }
    }
    return cases;
}

class IconRenderTest : public ::testing::TestWithParam<RenderCase> {};

TEST_P(IconRenderTest, DrawsAPictureInBlackOrItsOwnColours)
{
    const auto drawing = iconDrawing(key(GetParam().icon), GetParam().platform);
    ASSERT_TRUE(drawing);
    const QImage image = (*drawing)->render(QSize(48, 48));
    // An entry without a default tint is a flag, with colours of its own and no empty background.
    const bool flag = !defaultTint(GetParam().icon).has_value();
    const Coverage c = coverage(image, flag ? std::nullopt : std::optional<QRgb>(0xFF000000));
    // At 48x48 this asks for more than 46 opaque pixels, low enough for thin outlines but not for
    // an empty picture.
    EXPECT_GT(c.opaque, 48 * 48 / 50) << "almost nothing drawn";
    if (flag) {
        EXPECT_EQ(c.transparent, 0) << "a flag fills its whole box";
    } else {
        // More than 460 of the 2304 pixels must stay clear.
        EXPECT_GT(c.transparent, 48 * 48 / 5) << "an icon is not a filled box";
        EXPECT_EQ(c.offColour, 0) << "icons are drawn in opaque black";
    }
}

// The platform suffix keeps the names unique, as each key occurs twice.
INSTANTIATE_TEST_SUITE_P(AllIcons, IconRenderTest, ::testing::ValuesIn(renderCases()),
                         [](const ::testing::TestParamInfo<RenderCase>& info) {
                             return key(info.param.icon).toStdString() +
                                    (info.param.platform == Platform::Android ? "_Android" : "_Apple");
                         });

TEST(IconTintTest, TintColoursEveryDrawnPixelAndKeepsItsCoverage)
{
    for (Platform platform : {Platform::Android, Platform::MacOS}) {
        // The first star opens the Result and the second the pointer. The reference stays usable
        // after the temporary Result is gone because the drawing is built once and kept.
        const IconDrawing& drawing = **iconDrawing(QStringLiteral("CheckCircle"), platform);
        const QImage plain = drawing.render(QSize(40, 40));
        const QImage tinted = drawing.render(QSize(40, 40), QColor(0xFF, 0x00, 0x00));
        const Coverage c = coverage(tinted, qRgb(0xFF, 0, 0));
        EXPECT_GT(c.opaque, 40);
        EXPECT_EQ(c.offColour, 0);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                // Tinting may replace the colour but not the alpha, otherwise smooth edges would
                // become harder or thinner.
                ASSERT_EQ(qAlpha(tinted.pixel(x, y)), qAlpha(plain.pixel(x, y))) << x << "," << y;
            }
        }
    }
}

TEST(IconTintTest, TintedPaintIsSharpOnAHighDensityDevice)
{
    const IconDrawing& drawing = **iconDrawing(QStringLiteral("Close"), Platform::Android);
    QImage device(QSize(48, 48), QImage::Format_ARGB32_Premultiplied);
    // With a ratio of 2 the 48x48 pixels measure 24x24 in painter units, so the rectangle below
    // fills the whole image.
    device.setDevicePixelRatio(2.0);
    device.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is changed and read.
        QPainter painter(&device);
        drawing.paint(painter, QRectF(0, 0, 24, 24), Qt::red);
    }
    device.setDevicePixelRatio(1.0);
    // A tint layer made at 24x24 and scaled up would have blurred edges and differ by far more
    // than 8 alpha steps from a direct 48x48 rendering.
    EXPECT_LE(alphaDifference(device, drawing.render(QSize(48, 48))), 8) << "tinted at device pixels";
}

// The two flags are the flag images themselves, in their own colours.
TEST(IconFlagTest, EngAndCnDrawTheSamePixelsAsTheirFlagImages)
{
    // The key ENG is drawn with the flag stored as Gb.
    const struct {
        const char* key;
        const flags::FlagImage& image;
    } cases[] = {{"ENG", flags::flagVectorGb()}, {"CN", flags::flagVectorCn()}};
    for (const auto& c : cases) {
        for (Platform platform : {Platform::Android, Platform::MacOS}) {
            const IconDrawing& drawing = **iconDrawing(QString::fromLatin1(c.key), platform);
            EXPECT_EQ(drawing.name(), c.image.name) << c.key;
            EXPECT_EQ(drawing.render(QSize(84, 60)), flags::renderFlagImage(c.image, QSize(84, 60))) << c.key;
            // The last argument asks for right-to-left, which must leave a flag unchanged.
            EXPECT_EQ(drawing.render(QSize(84, 60), QColor(), true), drawing.render(QSize(84, 60)))
                << c.key << ": never mirrored";
        }
    }
}

TEST(IconMirrorTest, OnlyAutoMirroredDrawingsFlipInRightToLeft)
{
    const IconDrawing& arrow = **iconDrawing(QStringLiteral("Back"), Platform::Android);
    ASSERT_TRUE(arrow.autoMirror());
    const QImage ltr = arrow.render(QSize(32, 32));
    // Shows first that mirroring is visible at all; a symmetric picture would pass the next checks
    // even if nothing were flipped.
    EXPECT_GT(alphaDifference(ltr, ltr.mirrored(true, false)), 128) << "the arrow is not symmetric";
    // A small tolerance, since mirroring the painter and mirroring finished pixels can round edges
    // differently.
    EXPECT_LE(alphaDifference(arrow.render(QSize(32, 32), QColor(), true), ltr.mirrored(true, false)), 8);
    // Repeated with a tint, so that colouring and mirroring are also tested together.
    EXPECT_LE(alphaDifference(arrow.render(QSize(32, 32), Qt::red, true),
                              arrow.render(QSize(32, 32), Qt::red).mirrored(true, false)),
              8);

    // The Apple drawing of the same key is not auto-mirrored, so the right-to-left flag must have
    // no effect on it.
    const IconDrawing& chevron = **iconDrawing(QStringLiteral("Back"), Platform::MacOS);
    ASSERT_FALSE(chevron.autoMirror());
    EXPECT_EQ(chevron.render(QSize(16, 28), QColor(), true), chevron.render(QSize(16, 28)));
}

// All drawings on one sheet (Android row, then the Apple row of each key), for looking at.
TEST(IconContactSheetTest, RendersEveryIconOnOneSheet)
{
    constexpr int Cell = 48;
    constexpr int Columns = 11;
    const auto icons = allAppVectorIcons();
    // Rounds up to full groups of icons, then doubles for the two platforms: 33 icons give (33 +
    // 10) / 11 = 3 groups and 6 rows.
    const int rows = static_cast<int>((icons.size() + Columns - 1) / Columns) * 2;
    QImage sheet(Columns * Cell, rows * Cell, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0x2E, 0x30, 0x38));
    QPainter painter(&sheet);
    for (size_t i = 0; i < icons.size(); ++i) {
        const int column = static_cast<int>(i) % Columns;
        // The integer division comes first: icon 12 lands in column 1 and row 12 / 11 * 2 = 2,
        // with its Apple drawing in row 3.
        const int row = static_cast<int>(i) / Columns * 2;
        for (int p = 0; p < 2; ++p) {
            const IconDrawing& drawing = **iconDrawing(key(icons[i]), p == 0 ? Platform::Android : Platform::MacOS);
            const auto tint = defaultTint(icons[i]);
            QSizeF size = drawing.defaultSize();
            // Fits the icon into 36x36, which leaves at least 6 pixels free on each side of the
            // cell.
            size.scale(Cell - 12, Cell - 12, Qt::KeepAspectRatio);
            const QRectF cell(column * Cell, (row + p) * Cell, Cell, Cell);
            QRectF target(QPointF(), size);
            target.moveCenter(cell.center());
            drawing.paint(painter, target, tint ? tint->toQColor() : QColor());
        }
    }
    // The painter has to finish before the image is saved.
    painter.end();
    const QString path = tanvex::tests::testOutputPath(QStringLiteral("vector_icons_sheet.png"));
    ASSERT_TRUE(sheet.save(path));
    EXPECT_GT(coverage(sheet, std::nullopt).opaque, 0);
}

} // namespace
