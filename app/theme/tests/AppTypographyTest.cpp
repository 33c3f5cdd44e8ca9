/*
 * Checks the app's font tables, the pop-up styles and the theme defaults, first as values and then
 * as a rendered picture. The face cases ask a family which face serves a weight and compare that
 * with the font Qt resolves, so a wrong table entry and a silent fallback to another font both
 * fail. The last test puts both families and both styles into one QML scene and compares it with a
 * stored baseline.
 */
#include "app/theme/AppThemeValues.h"
#include "app/theme/AppTypography.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QFile>
#include <QFontInfo>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// The QML modules the rendering test imports; static plugins have to be named to be linked in.
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)

using namespace tanvex::app;
using tanvex::common::utils::Platform;

namespace {

// One weight request and what should serve it. resource is the name in the app's table and
// fileStyle the name inside the font file; they can differ, as with "sf_heavy" and "Extra Bold".
struct FaceCase {
    const char* family;
    int weight;
    const char* resource;
    const char* fileStyle; // the style written in the chosen file
};

void PrintTo(const FaceCase& c, std::ostream* os)
{
    *os << c.family << "_" << c.weight;
}

class FaceTest : public ::testing::TestWithParam<FaceCase> {};

TEST_P(FaceTest, AWeightIsDrawnWithTheFaceThatServesIt)
{
    const AppFontFamily& family =
        QString(GetParam().family) == "main" ? AppTypography::main() : AppTypography::display();
    ASSERT_TRUE(family.complete());
    const auto* face = family.faceFor(GetParam().weight);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->face.resource, GetParam().resource);
    // QFontInfo describes the font Qt really matched, while QFont only repeats the request.
    const QFontInfo info(family.font(GetParam().weight, 20));
    EXPECT_EQ(info.family(), face->family);
    EXPECT_EQ(info.styleName(), GetParam().fileStyle);
}

// Weights between or beyond the faces are included: main serves 100 and 300 alike with sf_light
// and 450 with sf_medium, and display serves 300 with display_thin.
INSTANTIATE_TEST_SUITE_P(
    Weights, FaceTest,
    ::testing::Values(
        FaceCase{"main", 300, "sf_light", "Light"}, FaceCase{"main", 400, "sf_regular", "Regular"},
        FaceCase{"main", 600, "sf_semibold", "Semi Bold"}, FaceCase{"main", 900, "sf_heavy", "Extra Bold"},
        FaceCase{"main", 100, "sf_light", "Light"}, FaceCase{"main", 450, "sf_medium", "Medium"},
        FaceCase{"display", 300, "display_thin", "Extra Light"}, FaceCase{"display", 200, "display_ultralight", "Thin"},
        FaceCase{"display", 100, "display_ultralight", "Thin"}, FaceCase{"display", 500, "display_medium", "Medium"},
        FaceCase{"display", 900, "display_black", "Black"}),
    [](const auto& info) { return std::string(info.param.family) + "_" + std::to_string(info.param.weight); });

TEST(AppTypographyTest, FamiliesHoldTheirTablesWithoutTheLightDisplayFace)
{
    EXPECT_EQ(AppTypography::main().faces().size(), 6U);
    EXPECT_EQ(AppTypography::display().faces().size(), 8U);
    // display_light is looked for by name because the count alone would not show which face is
    // left out.
    for (const auto& f : AppTypography::display().faces()) {
        EXPECT_NE(f.face.resource, "display_light");
    }
    EXPECT_NE(AppTypography::main().familyName(), AppTypography::display().familyName());
}

TEST(AppTypographyTest, PopUpStylesChangeOnlyColourSizeAndWeight)
{
    const AppTextStyle title = AppTypography::titleStyle();
    EXPECT_EQ(title.color, QColor(0xFF, 0xFF, 0xFF));
    EXPECT_DOUBLE_EQ(title.pixelSize, 22.5);
    EXPECT_EQ(title.fontPixelSize(), 23); // whole pixels, halves up
    EXPECT_EQ(title.fontWeight, 600);
    const AppTextStyle description = AppTypography::descriptionStyle();
    EXPECT_EQ(description.color, QColor(0x83, 0x85, 0x8B));
    EXPECT_EQ(description.fontWeight, 0);

    QFont base = AppTypography::main().font(400, 12);
    // Letter spacing is something a style can't set, so it shows that applyTo keeps what it does
    // not change.
    base.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    const QFont merged = title.applyTo(base);
    EXPECT_EQ(merged.family(), base.family());
    EXPECT_EQ(merged.letterSpacing(), 1.5);
    EXPECT_EQ(merged.pixelSize(), 23);
    EXPECT_EQ(merged.weight(), QFont::DemiBold);
    // The weight alone doesn't prove the face: a style name left over from the 400 base could
    // still select the regular file.
    EXPECT_EQ(QFontInfo(merged).styleName(), "Semi Bold");
    // Weight 0 means unspecified, so the description changes only the size, from 12 to 15.
    const QFont kept = description.applyTo(base);
    EXPECT_EQ(kept.pixelSize(), 15);
    EXPECT_EQ(kept.weight(), base.weight());
}

TEST(AppThemeValuesTest, LookAndRippleAlphas)
{
    EXPECT_EQ(defaultThemeFor(Platform::MacOS), AppLook::Cupertino);
    EXPECT_EQ(defaultThemeFor(Platform::IOS), AppLook::Cupertino);
    EXPECT_EQ(defaultThemeFor(Platform::Android), AppLook::Material3);
    EXPECT_FLOAT_EQ(kAppRippleAlpha.draggedAlpha, 0.4f);
    EXPECT_FLOAT_EQ(kAppRippleAlpha.focusedAlpha, 0.4f);
    EXPECT_FLOAT_EQ(kAppRippleAlpha.hoveredAlpha, 0.2f);
    EXPECT_FLOAT_EQ(kAppRippleAlpha.pressedAlpha, 0.4f);
    // The language depends on the machine, so only its form is checked: not empty and without a
    // territory.
    EXPECT_FALSE(defaultLocaleCode().isEmpty());
    EXPECT_FALSE(defaultLocaleCode().contains('_'));
}

// Counts pixels close to `c`.
int pixelsNear(const QImage& image, QRect area, QColor c)
{
    int n = 0;
    // QRect's right() and bottom() are the last pixels inside it, hence <=.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            // The limit is on the sum of the three channel differences: 7 on each, 21, counts as
            // close, while 8 on each, 24, does not.
            if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) < 24) {
                ++n;
            }
        }
    }
    return n;
}

TEST(AppTypographyTest, StylesRenderOffscreen)
{
    tanvex::common::presentation::testing::QmlTestScene scene({420, 430});
    ASSERT_TRUE(scene.load(R"(import QtQuick
        import Tanvex.App.Theme
        import Tanvex.Presentation.Theme
        Rectangle {
            color: AppColors.bg1
            Column {
                x: 12; y: 8; spacing: 4
                Text { objectName: "title"; text: "Pop-up title"; color: AppTypography.titleStyle.color
                       font: AppTypography.titleStyle.applyTo(AppTypography.mainFont()) }
                Text { objectName: "description"; text: "A description in the second text colour"
                       color: AppTypography.descriptionStyle.color
                       font: AppTypography.descriptionStyle.applyTo(AppTypography.mainFont()) }
                Repeater {
                    model: [300, 400, 500, 600, 700, 800]
                    Text { text: "Main " + modelData + " Inter 0123"; color: AppColors.text1
                           font: AppTypography.mainFont(modelData, 16) }
                }
                Repeater {
                    model: [200, 300, 400, 500, 600, 700, 800, 900]
                    Text { text: "Display " + modelData; color: AppColors.text1
                           font: AppTypography.displayFont(modelData, 16) }
                }
            }
        })"))
        << scene.errors().toStdString();
    const QImage image = scene.grab();
    // Written before the checks, so the picture is there to look at when one fails.
    scene.save(image, "typography.png");
    auto* title = scene.find("title");
    auto* description = scene.find("description");
    ASSERT_TRUE(title && description);
    EXPECT_GE(title->height(), 23);
    // The item's rectangle is mapped to the scene, whose coordinates are used as pixel positions
    // in the grabbed image.
    const QRect titleArea = title->mapRectToScene(title->boundingRect()).toRect();
    const QRect descriptionArea = description->mapRectToScene(description->boundingRect()).toRect();
    EXPECT_GT(pixelsNear(image, titleArea, QColor(0xFF, 0xFF, 0xFF)), 50);
    EXPECT_GT(pixelsNear(image, descriptionArea, QColor(0x83, 0x85, 0x8B)), 50);
    EXPECT_EQ(pixelsNear(image, descriptionArea, QColor(0xFF, 0xFF, 0xFF)), 0);

    // The fonts are our own files and the renderer is software: the picture is stable.
    const QImage baseline(QString::fromLocal8Bit(qgetenv("TANVEX_SOURCE_DIR")) +
                          "/app/theme/tests/baselines/typography.png");
    // Null when the file can't be read, for instance because TANVEX_SOURCE_DIR isn't set.
    ASSERT_FALSE(baseline.isNull());
    // Both images are read with the same coordinates, so their sizes have to match first.
    ASSERT_EQ(baseline.size(), image.size());
    int differing = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor a = image.pixelColor(x, y);
            const QColor b = baseline.pixelColor(x, y);
            // The comparison applies to the whole sum and adds 1 or 0.
            differing +=
                std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 48;
        }
    }
    // An image of 420 x 430 has 180600 pixels, so fewer than 903 may differ.
    EXPECT_LT(differing, image.width() * image.height() / 200) << "compare typography.png with the baseline";
}

} // namespace
