// The splash screen's layout: the picture 288 x 288 in the centre, the indicator 48 x 48
// horizontally centred with its top at three quarters of the free height, on any window.
#include "app/images/CommonXplImageBytesProvider.h"
#include "common/core/coroutines/Clock.h"
#include "common/presentation/images/ImageLoader.h"
#include "common/presentation/images/qml/DataImage.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Statically linked QML plugins have to be referenced by class name or the linker may drop them.
// The name is the module's URI with underscores for dots plus Plugin, so Tanvex.Ui.Splash becomes
// Tanvex_Ui_SplashPlugin.
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_SplashPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ButtonsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_LayoutPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Navigation_PopUpPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Theme_AccentPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app::ui::splash {
namespace {

using common::presentation::testing::QmlTestScene;

// The name becomes part of both the test's name and the saved picture's file name, so it must be
// unique and hold just letters, digits or underscores.
struct Window {
    const char* name;
    QSize size;
};

class SplashScreenTest : public ::testing::TestWithParam<Window> {
protected:
    // As a fixture member the clock exists before the scene made in the test body and outlives it.
    common::coroutines::ScopedVirtualClock clock;
};

// For 400 x 800 the picture spans 256 to 544 vertically and the indicator 564 to 612, leaving 188
// below. For 400 x 600 the indicator starts at 414 while the picture ends at 444: the two are
// placed independently and may overlap.
TEST_P(SplashScreenTest, ThePictureIsCentredAndTheIndicatorSitsAtThreeQuartersOfTheFreeHeight)
{
    const QSize size = GetParam().size;
    QmlTestScene scene(size);
    auto resources = std::make_shared<common::images::ResourceImageLoader>(
        common::images::ResourceImageLoader::IgnoredBytesCount,
        std::vector<std::shared_ptr<common::images::ImageBytesProvider>>{
            std::make_shared<CommonXplImageBytesProvider>()});
    // The image services are given to the engine before the load below creates the elements that
    // use them.
    common::images::DataImageWithBrush::provideFor(
        &scene.engine(),
        common::images::DataImageServices{std::make_shared<common::images::ImageLoader>(resources), nullptr, nullptr});
    ASSERT_TRUE(scene.load("import QtQuick\nimport Tanvex.Ui.Splash\nSplashScreen {}")) << scene.errors().toStdString();

    auto* image = scene.find(QStringLiteral("splashImage"));
    auto* indicator = scene.find(QStringLiteral("splashIndicator"));
    ASSERT_TRUE(image && indicator);
    // Boxes are mapped to scene coordinates, so the checks hold however deeply the items are
    // nested.
    const QRectF imageBox = image->mapRectToScene(image->boundingRect());
    const QRectF indicatorBox = indicator->mapRectToScene(indicator->boundingRect());
    EXPECT_EQ(imageBox.size(), QSizeF(288, 288));
    EXPECT_DOUBLE_EQ(imageBox.center().x(), size.width() / 2.0);
    EXPECT_DOUBLE_EQ(imageBox.center().y(), size.height() / 2.0);
    EXPECT_EQ(indicatorBox.size(), QSizeF(48, 48));
    EXPECT_DOUBLE_EQ(indicatorBox.center().x(), size.width() / 2.0);
    EXPECT_DOUBLE_EQ(indicatorBox.top(), (size.height() - 48) * 3.0 / 4.0);
    EXPECT_DOUBLE_EQ(size.height() - indicatorBox.bottom(), (size.height() - 48) / 4.0);

    // Let the picture load, then keep the screen to look at.
    for (int i = 0; i < 10; ++i) {
        // Each step of virtual time is followed by event processing, so work that the clock wakes
        // can run before the next step.
        clock->advanceBy(100);
        scene.processEvents();
    }
    const QImage picture = scene.grab();
    scene.save(picture, QStringLiteral("splash_%1.png").arg(QString::fromLatin1(GetParam().name)));
    // The window is the theme's bg1 around the picture.
    EXPECT_EQ(picture.pixelColor(2, 2).rgb(), QColor(0x1D, 0x1F, 0x28).rgb());
}

INSTANTIATE_TEST_SUITE_P(Windows, SplashScreenTest,
                         ::testing::Values(Window{"window", {400, 800}}, Window{"short", {400, 600}},
                                           Window{"wide", {1000, 700}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tanvex::app::ui::splash
