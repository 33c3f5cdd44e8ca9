/*
 * Renders whole arrangements of the app's widgets and compares three of the four with stored
 * pictures; the fourth is checked at one pixel. Each test calls `open` to build the scene and the
 * models its QML can name, then `load`, then sets root properties for data that is made in C++.
 * `settleAll` brings pictures and animations to rest before the image is grabbed. The virtual
 * clock, the no-internet model and the scene are shared fixture state, and their order of
 * destruction matters.
 */
#include "app/images/CommonXplImageBytesProvider.h"
#include "app/navigation/popup/PopUpRecords.h"
#include "app/ui/main/pop_ups/NoInternetTracker.h"
#include "app/widgets/NoInternetVM.h"
#include "app/widgets/testing/WidgetTesting.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/network/connectivity/ConnectivityManager.h"
#include "common/core/text/LoadingInfo.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/icons/AppVectorIcons.h"
#include "common/presentation/images/ImageLoader.h"
#include "common/presentation/images/qml/DataImage.h"
#include "common/presentation/images/qml/testing/WaitForPictures.h"
#include "common/presentation/snackbar/SnackBarInfo.h"
#include "common/presentation/tabs/TabInfo.h"
#include "common/presentation/testing/QmlTestScene.h"
#include "common/presentation/toolbar/ToolbarState.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// QML import strings are the only mention of these modules in the tests, so the static plugins
// need these references to be linked. A module that a snippet starts to import needs its line here
// as well.
Q_IMPORT_QML_PLUGIN(Tanvex_App_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ButtonsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ToolbarPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_BottomPanelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_PopOverPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_TabsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_LayoutPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Navigation_PopUpPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_LoadingPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_SnackbarPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Theme_AccentPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app {
namespace {

using common::presentation::testing::pixelsDifferingFromBaseline;
using common::presentation::testing::QmlTestScene;
using common::text::TextString;

// `open` must come before `scene`, `load` or `settleAll`, because the scene is made there, at a
// size each test chooses, and not in the constructor.
class WidgetGalleryTest : public ::testing::Test {
protected:
    // Everything placed on the engine here has to be in place before `load`, since the QML looks
    // up the context names and the picture services while it is being created.
    void open(QSize size)
    {
        holder = std::make_unique<QmlTestScene>(size);
        testing::useEnglishTexts(holder->engine());
        // Pictures come from the app's own bytes provider, so the gallery draws the icons without
        // a network. The two other image services are passed as null.
        auto resources = std::make_shared<common::images::ResourceImageLoader>(
            common::images::ResourceImageLoader::IgnoredBytesCount,
            std::vector<std::shared_ptr<common::images::ImageBytesProvider>>{
                std::make_shared<CommonXplImageBytesProvider>()});
        common::images::DataImageWithBrush::provideFor(
            &holder->engine(),
            common::images::DataImageServices{std::make_shared<common::images::ImageLoader>(resources), nullptr,
                                              nullptr});
        // The models of the pop-ups; the no-internet one never acts here.
        auto* context = holder->engine().rootContext();
        // One empty callback serves the three pop-up models below, so the pop-ups can be drawn
        // without their actions leading anywhere.
        const common::presentation::Callback nothing([] {});
        context->setContextProperty("cantGoToSupport", QVariant::fromValue(navigation::CantGoToSupportVM(nothing)));
        context->setContextProperty("reconnectReminder", QVariant::fromValue(navigation::ReconnectReminder(nothing)));
        // The arguments are held through a shared pointer to const; the message comes first and
        // the title-like text second, as the snippet receives them through `success`.
        context->setContextProperty("success", QVariant::fromValue(navigation::Success(
                                                   std::make_shared<const navigation::SuccessArgs>(
                                                       common::text::TextString{
                                                           "Sign in with the new password on your other devices."},
                                                       common::text::TextString{"Password changed"}),
                                                   nothing)));
        // The context property stores a plain pointer and takes no ownership, so the fixture keeps
        // the model alive. It is declared before `holder`, and so outlives the engine whose
        // bindings use it.
        noInternet =
            std::make_unique<NoInternetVM>(common::component::contextStub(), nullptr, nullptr,
                                           std::make_shared<common::utils::LoadingIndicationManager>(), nullptr);
        context->setContextProperty("noInternet", noInternet.get());
    }
    // The scene goes first, then the deletions it queued are run while the clock and the
    // no-internet model still exist. A test that never opened a scene is fine too, as resetting an
    // empty pointer does nothing.
    ~WidgetGalleryTest() override
    {
        holder.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QmlTestScene& scene() { return *holder; }
    // Reports the QML errors at once, but returns the flag as well: EXPECT_TRUE lets the function
    // go on, so the caller has to stop the test with ASSERT_TRUE.
    bool load(const QByteArray& qml)
    {
        const bool ok = scene().load(qml);
        EXPECT_TRUE(ok) << scene().errors().toStdString();
        return ok;
    }
    // Lets the pictures load (read off the main thread) and every animation end.
    void settleAll()
    {
        // One pass is not enough, because a picture that arrives can change the scene after the
        // clock was advanced. Each pass advances 2 s of virtual time, renders, then waits for
        // pictures, so later passes finish what earlier ones started; the five make 10 s. The last
        // wait is followed by the caller's own grab.
        for (int i = 0; i < 5; ++i) {
            clock->advanceBy(2000);
            (void)scene().grab();
            (void)common::images::testing::waitForPictures(scene().root());
        }
    }
    void expectBaseline(const QImage& image, const char* name)
    {
        // The image is saved before the comparison, so it can be looked at when the comparison
        // fails.
        scene().save(image, QString::fromLatin1(name));
        const int differing = pixelsDifferingFromBaseline(image,
                                                          QStringLiteral("app/widgets/gallery/tests/baselines/") +
                                                              QString::fromLatin1(name),
                                                          48);
        // Fewer than one pixel in 200 may differ, which leaves room for small rendering
        // differences. For an image of 420 by 680 that is 285600 / 200 = 1428, so 1427 passes and
        // 1428 fails. An empty image fails too, since 0 is not below 0.
        EXPECT_LT(differing, image.width() * image.height() / 200) << name;
    }

    // Declared first so that it is destroyed last: the scene and the model may still use the clock
    // while they are torn down.
    common::coroutines::ScopedVirtualClock clock;
    std::unique_ptr<NoInternetVM> noInternet;
    std::unique_ptr<QmlTestScene> holder;
};

TEST_F(WidgetGalleryTest, ButtonsAndControls)
{
    testing::useIdentity(false);
    open({420, 680});
    // The button with its own content names only the side paddings, so the other values stay as in
    // `emptyModifier`: it takes its own height of 52 and the parent's width less 32, here 388.
    // `AppTabs` sits in the column, so `parent.parent` is the root rectangle, whose `tabs` list
    // starts empty.
    ASSERT_TRUE(load(R"(import QtQuick
        import Tanvex.App.Widgets as Widgets
        import Tanvex.App.Widgets.Buttons
        import Tanvex.App.Widgets.Tabs
        import Tanvex.Presentation.Theme
        Rectangle { color: AppColors.bg1
            property var tabs: []
            Column { width: parent.width; spacing: 4; topPadding: 12
                PrimaryButton { width: parent.width; text: "Connect" }
                PrimaryButton { width: parent.width; text: "Connect"; withShadow: true }
                PrimaryButton { width: parent.width; text: "Connect"; enabled: false }
                SecondaryButton { width: parent.width; text: "Send email" }
                SecondaryButton { width: parent.width; text: "Send email"; enabled: false }
                TertiaryButton { width: parent.width; text: "Later" }
                TertiaryButton { width: parent.width; text: "Later"; enabled: false }
                PrimaryButton { width: parent.width; modifier: AppButtonsDefaults.modifier({ leftPadding: 16, rightPadding: 16 })
                    Rectangle { width: 18; height: 18; radius: 9; color: "white" }
                    Text { text: "  Own content, 52 dp"; color: "white"; font.pixelSize: 15 } }
                Row { x: 16; spacing: 24; height: 52
                    Widgets.Switch { checked: true; anchors.verticalCenter: parent.verticalCenter }
                    Widgets.Switch { checked: false; anchors.verticalCenter: parent.verticalCenter }
                    Widgets.LoadingIndicator { width: 44; height: 44 }
                    Widgets.LoadingIndicator { width: 44; height: 44; progress: 0.6 }
                }
                AppTabs { width: parent.width; tabs: parent.parent.tabs }
            } })"));
    // Each tab is wrapped in a QVariant because the list crosses into a QML `var` property. Tabs
    // are enabled unless the third argument says otherwise.
    auto tab = [](const char* label, bool selected, bool enabled = true) {
        common::presentation::TabInfo t;
        t.text = TextString{QString::fromLatin1(label)};
        t.selected = selected;
        t.enabled = enabled;
        return QVariant::fromValue(t);
    };
    // Assigned after loading, so the binding in `AppTabs` picks up the change. The three entries
    // cover the selected, the plain and the disabled state.
    scene().root()->setProperty("tabs", QVariantList{tab("Countries", true), tab("Personal", false),
                                                     tab("Favourites", false, false)});
    settleAll();
    expectBaseline(scene().grab(), "gallery_buttons.png");
}

TEST_F(WidgetGalleryTest, AppPopUps)
{
    testing::useIdentity(false);
    open({800, 1120});
    // Two columns of 400 by 560 cells fill the 800 by 1120 window exactly. The names given to `vm`
    // are the context properties set in `open`, so a renamed property there must be renamed here.
    ASSERT_TRUE(load(R"(import QtQuick
        import Tanvex.App.Widgets
        import Tanvex.Presentation.Theme
        Rectangle { color: AppColors.black2
            Grid { columns: 2; width: parent.width
                Item { width: 400; height: 560; NoInternetPopUp { y: 16; x: 24; availableWidth: 400; vm: noInternet } }
                Item { width: 400; height: 560; CantGoToSupportPopUp { y: 16; x: 24; availableWidth: 400; vm: cantGoToSupport } }
                Item { width: 400; height: 560; ReconnectReminderPopUp { y: 16; x: 24; availableWidth: 400; vm: reconnectReminder } }
                Item { width: 400; height: 560; SuccessPopUp { y: 16; x: 24; availableWidth: 400; vm: success } }
            } })"));
    settleAll();
    expectBaseline(scene().grab(), "gallery_popups.png");
}

TEST_F(WidgetGalleryTest, AScreenWithToolbarPanelAndCompletions)
{
    testing::useIdentity(false);
    open({400, 800});
    // `toolbar` has no value until it is set from C++ below, so the layout must cope with an
    // undefined state at first. The item of height 900 makes the content taller than the 800
    // window, and the panel is anchored over its lower end.
    ASSERT_TRUE(load(R"(import QtQuick
        import Tanvex.App.Layout
        import Tanvex.App.Widgets.BottomPanel
        import Tanvex.App.Widgets.PopOver
        import Tanvex.Presentation.Theme
        Item { id: screen
            property var toolbar
            property alias sheet: sheet
            PopOverCNEmailContainer { anchors.fill: parent; email: "lee"; canShowSuggestions: true
                AppVerticalLayout { anchors.fill: parent; toolbarState: screen.toolbar; withTopDivider: true
                    Rectangle { width: 368; height: 44; radius: 10; color: AppColors.bg2; PopOverScope.popoverAnchor: true
                        Text { x: 14; anchors.verticalCenter: parent.verticalCenter; text: "lee"; color: "white"; font.pixelSize: 15 } }
                    Item { width: 1; height: 900 }
                }
                BottomSheetState { id: sheet }
                BottomPanel { anchors.bottom: parent.bottom; width: parent.width; sheetState: sheet; peekHeight: 64
                    backgroundColor: AppColors.bg2
                    header: [ Rectangle { width: 400; height: 64; color: AppColors.bg3
                        Text { anchors.centerIn: parent; text: "Support"; color: "white"; font.pixelSize: 16 } } ]
                    Rectangle { width: 300; height: 200; radius: 12; color: AppColors.bg4 } }
            } })"));
    using namespace common;
    // The icon is wrapped twice, as image data and then in the type-erased value that a toolbar
    // action takes. The empty callback makes the action drawable without any navigation.
    const presentation::ToolbarAction back(presentation::AnyValue(
                                               images::ImageData(icons::imageData(icons::AppVectorIcons::Back))),
                                           presentation::Callback([] {}));
    const presentation::ToolbarAction support(presentation::AnyValue(
                                                  images::ImageData(icons::imageData(icons::AppVectorIcons::Support))),
                                              presentation::Callback([] {}));
    // Passed as one value, so title and both actions reach the layout's binding in a single
    // change.
    scene().root()->setProperty("toolbar", QVariant::fromValue(
                                               presentation::ToolbarState(text::TextString{QStringLiteral("Sign In")},
                                                                          back, support, std::nullopt)));
    settleAll();
    expectBaseline(scene().grab(), "gallery_screen.png");
}

TEST_F(WidgetGalleryTest, LoadingOverTheScreensWithASnackBar)
{
    testing::useIdentity(false);
    open({400, 800});
    // Both overlays bind to root properties that are still undefined at load, and the two
    // assignments below make them appear over the button.
    ASSERT_TRUE(load(R"(import QtQuick
        import Tanvex.App.Loading
        import Tanvex.App.Snackbar
        import Tanvex.App.Widgets.Buttons
        import Tanvex.Presentation.Theme
        Rectangle { color: AppColors.bg1
            property var loading
            property var message
            LoadingBox { anchors.fill: parent; loadingInfo: parent.loading
                Column { width: parent.width; y: 200
                    PrimaryButton { width: parent.width; text: "Connect" } } }
            SnackBar { anchors.fill: parent; snackBarInfo: parent.message } })"));
    // The info has to travel as a QVariant, because the root declares `loading` as a QML `var`.
    scene().root()->setProperty("loading",
                                QVariant::fromValue(common::text::LoadingInfo{
                                    common::text::TextData(TextString{QStringLiteral("Checking the connection")}), 1}));
    scene().root()->setProperty("message", QVariant::fromValue(common::presentation::SnackBarInfo::error(
                                               TextString{QStringLiteral("Could not reach the server")})));
    // The loading cover and the snack bar must have finished appearing, as the pixel below is
    // compared exactly, with no tolerance.
    settleAll();
    const QImage image = scene().grab();
    scene().save(image, "gallery_loading.png"); // the spinner moves: looked at, not compared
    // The background shows through the cover at one fifth of its brightness. Adding 0.5 before the
    // cut to int rounds to the nearest value: 29, 31 and 40 become 6, 6 and 8. The point lies at
    // the left edge and below the button, so only the dimmed background is there.
    EXPECT_EQ(image.pixelColor(10, 400), QColor(0x1D * 0.2 + 0.5, 0x1F * 0.2 + 0.5, 0x28 * 0.2 + 0.5));
}

} // namespace
} // namespace tanvex::app
