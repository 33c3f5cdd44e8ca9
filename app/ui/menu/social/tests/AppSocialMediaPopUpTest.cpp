/*
 * Loads the real pop-up into a test scene and checks its geometry, its pixels and its clicks. The
 * model is built directly, without makeAppSocialMediaVM: its callbacks append to a list, and its
 * picture stream is written by the test. Each test calls open() first, may then push a picture
 * with show(), and inspects the scene once it has settled on the virtual clock.
 */
#include "app/ui/main/pop_ups/testing/PopUpsTesting.h"
#include "app/ui/menu/social/AppSocialMediaVM.h"
#include "app/ui/menu/testing/ScreenScene.h"
#include "common/core/utils/AppUtilsImpl.h"
#include "common/presentation/theme/AppColors.h"

#include <QQmlContext>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// When the QML modules are linked statically, their plugins must be imported by name; otherwise
// the import lines of the loaded scene do not resolve.
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Menu_SocialPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ButtonsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Theme_AccentPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app::ui::menu {
namespace {

namespace co = common::coroutines;
using common::images::ImageBytes;
using common::images::ImageData;
using common::presentation::AppColors;
using common::presentation::Callback;
using Type = AppSocialMediaVM::Type;

class AppSocialMediaPopUpTest : public ::testing::Test {
protected:
    // The ASSERT inside only returns from this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test itself.
    void open(Type type)
    {
        vm = std::make_unique<AppSocialMediaVM>(
            Callback([this] { calls.append(QStringLiteral("dismiss")); }),
            Callback([this] { calls.append(QStringLiteral("open")); }),
            [this](const QString& text) { calls.append(QStringLiteral("copy:") + text); }, qr.asStateFlow(), type);
        // Set before loading because the scene text binds `vm: socialVm` as it is created.
        scene->engine().rootContext()->setContextProperty("socialVm", vm.get());
        ASSERT_TRUE(scene->load(R"(import QtQuick
            import Tanvex.Presentation.Theme
            import Tanvex.Ui.Menu.Social
            Rectangle { color: AppColors.black2
                AppSocialMediaPopUp { objectName: "popUp"; x: 24; y: 24; availableWidth: 400; vm: socialVm } })"))
            << scene->errors().toStdString();
        scene.settle(*clock);
    }
    void show(ImageData picture)
    {
        // The picture takes the same way as in the application: the stream changes, the model
        // signals, and QML reads qrCode again. Settling lets this finish before anything is
        // grabbed.
        qr.setValue(std::move(picture));
        scene.settle(*clock);
    }
    QRectF square() { return testing::ScreenScene::sceneRect(scene->find("socialQrSquare")); }
    // How many clearly dark pixels the square holds inside its rounded corners.
    int darkPixelsInSquare(const QImage& image)
    {
        // Moving each side in by 24 leaves a counted area of about (width - 48) by (height - 48),
        // the size the first test's threshold is based on.
        const QRect area = square().toAlignedRect().adjusted(24, 24, -24, -24);
        int dark = 0;
        // QRect::bottom() and right() are the last row and column inside the rectangle, hence <=:
        // a top of 10 and a height of 3 cover rows 10, 11 and 12.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                // qGray runs from 0 to 255, so white and lightly blended edge pixels stay above 96
                // and are not counted.
                dark += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
            }
        }
        return dark;
    }

    co::ScopedVirtualClock clock;
    std::shared_ptr<const app::testing::PlatformIdentity> identity =
        app::testing::useIdentity(common::utils::Platform::MacOS);
    co::MutableStateFlow<std::optional<ImageData>> qr{std::nullopt};
    QStringList calls;
    std::unique_ptr<AppSocialMediaVM> vm;
    // Declared last so that it is destroyed first: the loaded QML refers to `vm`, and the model's
    // callbacks write to `calls`.
    testing::ScreenScene scene{QSize(400, 560)};
};

TEST_F(AppSocialMediaPopUpTest, TheSquareIsWhiteAndEmptyUntilTheCodeArrivesThenShowsIt)
{
    ASSERT_NO_FATAL_FAILURE(open(Type::Telegram));
    QImage image = scene->grab();
    scene->save(image, QStringLiteral("social_telegram_waiting.png"));
    const QRectF panel = testing::ScreenScene::sceneRect(scene->find("popUp"));
    EXPECT_DOUBLE_EQ(square().left() - panel.left(), 48);
    EXPECT_DOUBLE_EQ(panel.right() - square().right(), 48);
    EXPECT_DOUBLE_EQ(square().width(), square().height());
    EXPECT_FALSE(scene->find("socialQrImage")->isVisible());
    EXPECT_EQ(image.pixelColor(square().center().toPoint()).rgb(), AppColors::Default.white.toQColor().rgb());
    EXPECT_EQ(darkPixelsInSquare(image), 0);

    // Uses the real encoder on the real link, but calls it directly, so the test decides when the
    // code arrives.
    const auto png = common::utils::AppUtilsImpl::qrCodePng(AppSocialMediaVM::link(Type::Telegram));
    ASSERT_TRUE(png.has_value());
    show(ImageData{ImageBytes{std::vector<std::int8_t>(png->begin(), png->end())}});
    image = scene->grab();
    scene->save(image, QStringLiteral("social_telegram.png"));
    EXPECT_TRUE(scene->find("socialQrImage")->isVisible());
    // At least a fifth of the counted area must be dark: a square 248 wide and high gives 200 *
    // 200 / 5 = 8000 pixels to exceed.
    EXPECT_GT(darkPixelsInSquare(image), int((square().width() - 48) * (square().height() - 48) / 5))
        << "the code's modules";

    EXPECT_EQ(scene->find("socialHandleText")->property("text").toString(), QStringLiteral("@TANVEXVPN"));
    // A width equal to the implicit width means that the text is neither cut short nor squeezed.
    EXPECT_DOUBLE_EQ(scene->find("socialHandleText")->width(), scene->find("socialHandleText")->implicitWidth())
        << "the whole handle shows";
    EXPECT_EQ(testing::ScreenScene::labelOf(scene->find("socialOpen")), QStringLiteral("Open in telegram"));
}

TEST_F(AppSocialMediaPopUpTest, TwitterShowsItsHandleButtonAndItsOwnPictureWhenNoCodeCame)
{
    ASSERT_NO_FATAL_FAILURE(open(Type::Twitter));
    // Pushes the picture that the factory's job falls back to when no code comes back. Any dark
    // pixel is enough here, since this picture need not be as dense as a generated code.
    show(AppSocialMediaVM::image(Type::Twitter));
    const QImage image = scene->grab();
    scene->save(image, QStringLiteral("social_twitter_own_picture.png"));
    EXPECT_TRUE(scene->find("socialQrImage")->isVisible());
    EXPECT_GT(darkPixelsInSquare(image), 0);
    EXPECT_EQ(scene->find("socialHandleText")->property("text").toString(), QStringLiteral("@TanvexVPN"));
    EXPECT_EQ(testing::ScreenScene::labelOf(scene->find("socialOpen")), QStringLiteral("Open in twitter"));
}

TEST_F(AppSocialMediaPopUpTest, TheHandleCopiesItselfTheButtonOpensTheCrossDismisses)
{
    ASSERT_NO_FATAL_FAILURE(open(Type::Telegram));
    scene->click(scene->find("socialHandle"));
    scene->click(scene->find("socialOpen"));
    scene->click(scene->find("socialClose"));
    // One list records all three callbacks, so this checks their order and that each click ran
    // exactly one of them. The copied text is the handle, not the channel's link.
    EXPECT_EQ(calls,
              QStringList({QStringLiteral("copy:@TANVEXVPN"), QStringLiteral("open"), QStringLiteral("dismiss")}));
}

} // namespace
} // namespace tanvex::app::ui::menu
